/*
 * Pulls an object toward the weighted mean of its source positions. OnEnable hands the constraint
 * to the AnimatorSystem; the source methods edit the list that Apply reads, where an index is a
 * plain position, so removing one source shifts the later ones down.
 */
#include "engine/anim/PositionConstraint.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Run.h"
#include "engine/core/Transform.h"

namespace engine {

void PositionConstraint::OnEnable() { Run::Get<AnimatorSystem>().Add(this); }

ConstraintSource PositionConstraint::GetSource(int index) const {
  if (index < 0 || index >= sourceCount()) return {};
  return sources_[index];
}

void PositionConstraint::SetSource(int index, const ConstraintSource& source) {
  if (index < 0) return;
  // Gap entries get no transform and weight 0, so Apply skips them.
  if (index >= sourceCount()) sources_.resize(index + 1, ConstraintSource{nullptr, 0.0f});
  sources_[index] = source;
}

int PositionConstraint::AddSource(const ConstraintSource& source) {
  sources_.push_back(source);
  return sourceCount() - 1;
}

void PositionConstraint::RemoveSource(int index) {
  if (index >= 0 && index < sourceCount()) sources_.erase(sources_.begin() + index);
}

void PositionConstraint::Apply() {
  if (!constraintActive_ || weight_ <= 0.0f) return;
  Vector3 sum(0.0f);
  float total = 0.0f;
  for (const auto& s : sources_)
    if (Transform* t = s.sourceTransform.get(); t && s.weight > 0.0f) {
      sum += t->position() * s.weight;
      total += s.weight;
    }
  // With no usable source the object stays put and the division is never by zero. Sources at x 0
  // and 4 with weights 1 and 3 give 12 / 4 = 3.
  if (total <= 0.0f) return;
  Vector3 goal = sum / total + translationOffset_;
  Vector3 here = transform()->position();
  transform()->set_position(here + (goal - here) * weight_);
}

}  // namespace engine

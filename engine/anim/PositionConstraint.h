#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// One weighted source of a constraint.
struct ConstraintSource {
  Ref<Transform> sourceTransform;
  float weight = 1.0f;
};

// Moves its object onto the weighted average of its sources' positions while active, blended
// by its weight; applied each frame after the animators.
class PositionConstraint final : public Behaviour {
 public:
  PositionConstraint() = default;

  bool constraintActive() const { return constraintActive_; }
  void set_constraintActive(bool on) { constraintActive_ = on; }
  // 0 leaves the object where it is, 1 puts it fully on the sources.
  float weight() const { return weight_; }
  void set_weight(float w) { weight_ = math::Clamp01(w); }
  Vector3 translationOffset() const { return translationOffset_; }
  void set_translationOffset(const Vector3& offset) { translationOffset_ = offset; }

  int sourceCount() const { return static_cast<int>(sources_.size()); }
  ConstraintSource GetSource(int index) const;
  // Sets source index; the list grows to hold it. A negative index is ignored.
  void SetSource(int index, const ConstraintSource& source);
  int AddSource(const ConstraintSource& source);
  void RemoveSource(int index);

  // Puts the object on its sources now (the animator system calls it once per frame).
  void Apply();

  void OnEnable() override;

 private:
  bool constraintActive_ = true;
  float weight_ = 1.0f;
  Vector3 translationOffset_{0.0f};
  std::vector<ConstraintSource> sources_;
};

}  // namespace engine

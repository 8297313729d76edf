/*
 * Reduces weighted transforms to one centre and one radius, worked out afresh on each call.
 * Centre, Radius and IsEmpty share one test of which members count, so they agree within a frame.
 */
#include "engine/camera/TargetGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// A member whose target is gone reads as null here and drops out without being removed from the
// list.
bool Counts(const TargetGroup::Target& m) {
  Transform* t = m.target.get();
  return t && m.weight > 0.f && t->gameObject()->activeInHierarchy();
}
}  // namespace

void TargetGroup::AddMember(Transform* t, float weight, float radius) { m_Targets.push_back({t, weight, radius}); }

void TargetGroup::RemoveMember(Transform* t) {
  const int i = FindMember(t);
  if (i >= 0) m_Targets.erase(m_Targets.begin() + i);
}

int TargetGroup::FindMember(const Transform* t) const {
  for (size_t i = 0; i < m_Targets.size(); ++i)
    if (m_Targets[i].target.get() == t) return static_cast<int>(i);
  return -1;
}

bool TargetGroup::IsEmpty() const {
  for (const auto& m : m_Targets)
    if (Counts(m)) return false;
  return true;
}

Vector3 TargetGroup::Centre() const {
  Vector3 sum(0);
  float weight = 0.f;
  for (const auto& m : m_Targets)
    if (Counts(m)) {
      sum += m.target->position() * m.weight;
      weight += m.weight;
    }
  // Members at 0 and 10 with weights 1 and 3 give 30 / 4 = 7.5. The test also keeps an empty group
  // from dividing by 0.
  return weight > 0.f ? sum / weight : transform()->position();
}

float TargetGroup::Radius() const {
  const Vector3 c = Centre();
  float r = 0.f;
  // Weight does not scale the reach: with the centre at 7.5, a member at 0 with radius 0.5 needs
  // 8.
  for (const auto& m : m_Targets)
    if (Counts(m)) r = std::max(r, math::Distance(c, m.target->position()) + m.radius);
  return r;
}

void TargetGroup::LateUpdate() {
  if (!IsEmpty()) transform()->set_position(Centre());
}

}  // namespace engine

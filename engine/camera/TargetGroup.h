#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

// A set of weighted targets framed together: its centre is the weighted mean of the members that
// count (weight above 0, object active), its radius reaches every such member plus its own radius.
class TargetGroup final : public Component {
 public:
  struct Target {
    Ref<Transform> target;
    float weight = 1.f;
    float radius = 0.5f;
  };
  TargetGroup() = default;
  std::vector<Target> m_Targets;

  // Appends, also for a target whose object is still inactive.
  void AddMember(Transform* t, float weight, float radius);
  void RemoveMember(Transform* t);
  // Index of the member, or -1.
  int FindMember(const Transform* t) const;
  bool IsEmpty() const;

  // The group's object position when no member counts.
  Vector3 Centre() const;
  float Radius() const;
  // Keeps the object at the centre, so that cameras can follow it like any object.
  void LateUpdate() override;
};

}  // namespace engine

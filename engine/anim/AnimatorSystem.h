#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Run.h"

namespace engine {

class Animator;
class PositionConstraint;

// Evaluates every active animator once per frame on scaled time, then applies the position
// constraints, before LateUpdate and after the navigation agents have moved their objects.
class AnimatorSystem final : public System {
 public:
  // Navigation agents run before animators within the same hook (see NavMeshSystem).
  static constexpr int kOrder = 50;

  AnimatorSystem() = default;
  int Order() const override { return kOrder; }
  void BeforeLateUpdate() override;

  // Components enrol when enabled; destroyed or disabled ones are skipped and dropped.
  void Add(Animator* animator);
  void Add(PositionConstraint* constraint);

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<PositionConstraint>> constraints_;
};

}  // namespace engine

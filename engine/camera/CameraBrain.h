#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class VirtualCamera;

// Sits on the render camera and drives it from the live virtual camera: the active one with the
// highest priority (ties: the one switched on last), blending from the previous pose.
class CameraBrain final : public Component {
 public:
  CameraBrain() = default;
  // Seconds of the ease-in-out blend between live cameras (0 cuts).
  float defaultBlend = 0.8f;

  VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
  bool IsBlending() const { return blendLeft_ > 0.f; }
  // Chooses the live camera and moves the render camera; called by the camera system.
  void UpdateBrain(float dt, const Vector3& shake);
  // The same, choosing among the given cameras: every virtual camera that is active and enabled,
  // in the order of the scenes' objects (the camera system gathers them once for every brain).
  void UpdateBrain(float dt, const Vector3& shake, const std::vector<VirtualCamera*>& cameras);
  void Awake() override;

 private:
  Ref<VirtualCamera> live_;
  Vector3 fromPos_{0};
  Quaternion fromRot_{1, 0, 0, 0};
  float fromFov_ = 50.f;
  float blendLeft_ = 0.f;
  bool hasPose_ = false;
};

}  // namespace engine

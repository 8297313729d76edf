#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Run.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

// Moves the virtual cameras and lets each brain drive its render camera, after LateUpdate.
class CameraSystem final : public System {
 public:
  CameraSystem() = default;
  void AfterLateUpdate() override;
  // A shake of an amplitude in metres that fades out over a duration in seconds.
  void AddImpulse(float amplitude, float duration);
  // The summed shake offset now.
  Vector3 CurrentShake() const;

 private:
  struct Impulse {
    float amplitude;
    float duration;
    float age;
  };
  std::vector<Impulse> impulses_;
  // The frame's lists of live cameras and brains keep their storage from frame to frame.
  std::vector<VirtualCamera*> spareCams_;
  std::vector<CameraBrain*> spareBrains_;
};

}  // namespace engine

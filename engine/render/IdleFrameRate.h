#pragma once
#include "engine/core/Component.h"

namespace engine {

// While its object is active, lowers the frame rate once nobody has touched a key, the pointer
// or a gamepad for a while (a menu being read), and restores it at the next touch.
class IdleFrameRate final : public Behaviour {
 public:
  double idleAfterSeconds = 2.0;
  double idleFramesPerSecond = 30.0;
  void Update() override;
  void OnDisable() override;

 private:
  bool idle_ = false;
};

}  // namespace engine

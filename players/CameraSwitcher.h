#pragma once
#include <string>

#include "engine/core/Component.h"

// How the characters switch the match's camera ("KitchenCamera" at the kitchen line, back to
// "NormalCamera"): the match's camera manager implements it, and the characters find the
// scene's first one. A scene without one keeps its camera.
class CameraSwitcher : public engine::Behaviour {
 public:
  // Makes the named camera (exact, case-sensitive) live.
  virtual void SetActiveCamera(const std::string& cameraName) = 0;
};

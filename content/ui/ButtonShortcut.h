#pragma once
#include <string>

#include "engine/core/Component.h"

// Clicks the button on its own object when a named input button goes down (a key or a gamepad
// button), as a tap would: only while the button is shown and can be pressed. Lets a popup be
// answered without the mouse.
class ButtonShortcut : public engine::Behaviour {
 public:
  ButtonShortcut() = default;
  explicit ButtonShortcut(std::string input) : inputButton(std::move(input)) {}
  std::string inputButton;
  void Update() override;
};

/*
 * Binds the game's named axes and buttons to keys and gamepad controls in a single InputMap::Set
 * call.
 */
#include "content/InputBindings.h"

#include "engine/input/InputMap.h"

namespace content {

void RegisterInputBindings() {
  using engine::GamepadAxis;
  using engine::GamepadButton;
  // Space drives both the serve and submit, and the South button both top spin and submit, so one
  // press can set off two actions.
  engine::InputMap::Set(
      {
          {input::kMoveHorizontal, {"A", "Left"}, {"D", "Right"}, GamepadAxis::LeftX, false},
          // SDL reports the stick pushed up as negative; up moves forward.
          {input::kMoveVertical, {"S", "Down"}, {"W", "Up"}, GamepadAxis::LeftY, true},
      },
      {
          {input::kService, {"Space"}, {GamepadButton::Start}},
          {input::kTopSpin, {"J"}, {GamepadButton::South}},
          {input::kSlice, {"K"}, {GamepadButton::East}},
          {input::kLob, {"L"}, {GamepadButton::North}},
          {input::kDink, {"I"}, {GamepadButton::West}},
          {input::kSubmit, {"Return", "Keypad Enter", "Space"}, {GamepadButton::South}},
      });
}

}  // namespace content

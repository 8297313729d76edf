#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The gamepad's sticks and buttons by position (SDL game controller layout).
enum class GamepadAxis { None, LeftX, LeftY, RightX, RightY };
enum class GamepadButton { South, East, West, North, Start, Back, LeftShoulder, RightShoulder };

// A named axis: keys for each direction (SDL key names such as "A", "Left"), a gamepad stick.
struct AxisBinding {
  std::string name;
  std::vector<std::string> negativeKeys;
  std::vector<std::string> positiveKeys;
  GamepadAxis gamepadAxis = GamepadAxis::None;
  // Stick up reads as +1 when true (SDL reports up as negative).
  bool invertGamepad = false;
};

// A named button: keys and gamepad buttons that press it.
struct ButtonBinding {
  std::string name;
  std::vector<std::string> keys;
  std::vector<GamepadButton> gamepadButtons;
};

// The project's named axes and buttons; set once at start-up.
class InputMap {
 public:
  static void Set(std::vector<AxisBinding> axes, std::vector<ButtonBinding> buttons);
  static const std::vector<AxisBinding>& axes();
  static const std::vector<ButtonBinding>& buttons();
  // Moves on whenever the bindings are set or cleared, so that what was kept for them is known stale.
  static std::uint64_t version();
  // Stick deflection below this radius reads as exactly 0.
  static constexpr float kStickDeadZone = 0.1f;
};

}  // namespace engine

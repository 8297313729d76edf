#pragma once

// The game's named axes and buttons and the keys, gamepad controls and on-screen controls that
// drive them (shown to the player by the controls guide).
namespace content {

namespace input {
inline constexpr const char* kMoveHorizontal = "Move Horizontal";
inline constexpr const char* kMoveVertical = "Move Vertical";
inline constexpr const char* kService = "Service";
inline constexpr const char* kTopSpin = "TopSpin";
inline constexpr const char* kDink = "Dink";
inline constexpr const char* kSlice = "Slice";
inline constexpr const char* kLob = "Lob";
// Answers a popup or skips a cut-scene: Enter, Space or the pad's A.
inline constexpr const char* kSubmit = "Submit";
}  // namespace input

void RegisterInputBindings();

}  // namespace content

#pragma once

// Paths of the object templates made in content/templates.
namespace content::templates {

inline constexpr const char* kMatchCameraRig = "Match/CameraRig";
inline constexpr const char* kHud = "HUD/HudUI";
inline constexpr const char* kMatchCanvas = "Match/MatchCanvas";
inline constexpr const char* kControlGuide = "Match/ControlGuide";
// Shown over the court when a match cannot start, before the way back to the menu.
inline constexpr const char* kMatchCannotStart = "Match/CannotStartNotice";
inline constexpr const char* kControlGuideRow = "Match/ControlGuideRow";
// The avatar sprites by character index (a LevelRenderers asset).
inline constexpr const char* kAvatarSprites = "AvatarSprites";
// The controls guide's rows (a ControlGuideScriptable asset under assets/).
inline constexpr const char* kControlGuideAsset = "ControlGuide";

}  // namespace content::templates

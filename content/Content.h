#pragma once

// Everything an editor would have stored: project settings (layers), scenes by name and object
// templates by path. Safe to call more than once.
namespace content {

void RegisterAll();

// Names of the game's layers, one table for the whole game.
namespace layers {
constexpr int Court = 8;      // inside the lines
constexpr int Ground = 9;     // outside them, 1 mm lower
constexpr int Wall = 10;      // net, fences, stands
constexpr int Ball = 11;
constexpr int HitZone = 12;
constexpr int Character = 13;
constexpr int Zone = 14;      // target and kitchen volumes the ball never bounces on
constexpr int FirstCharacterPreview = 16;  // "Character_1" onwards
constexpr int CharacterPreviewCount = 8;
// The preview layers together: a view of the scene itself leaves them out, because the preview
// models stand at the origin.
constexpr unsigned CharacterPreviewMask = ((1u << CharacterPreviewCount) - 1u) << FirstCharacterPreview;
}  // namespace layers

// The scene the executable starts in.
inline constexpr const char* kStartupScene = "Startup";
// The court and stadium backdrop, added on top of the other scenes.
inline constexpr const char* kEnvScene = "Env";
// A developer's screen that shows each kind of ad (not in release builds).
inline constexpr const char* kAdsTestScene = "AdsTest";

}  // namespace content

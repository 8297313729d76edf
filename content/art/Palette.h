/*
 * Gives the colours of the court, the stadium, the sky, the UI and the people as compile-time
 * constants, which lets constant tables such as the avatar looks be built from them. Being inline,
 * each has a single definition however many sources include the header.
 */
#pragma once
#include "engine/render/Color.h"

// The game's colours, in one place so that the court, the stadium and the UI agree.
namespace content::palette {

using engine::Rgb;

// The level previews fall back on this and CourtKitchen when a level's own colours do not load.
inline constexpr engine::Color CourtOuter = Rgb(0x2A62A8);    // service areas
inline constexpr engine::Color CourtKitchen = Rgb(0x3F86C4);  // the non-volley zones
inline constexpr engine::Color CourtLine = Rgb(0xF7F9FB);
inline constexpr engine::Color Apron = Rgb(0x3C8A57);         // the run-off around the court
inline constexpr engine::Color Concourse = Rgb(0x8A9099);
inline constexpr engine::Color WallBase = Rgb(0x1F2A44);
inline constexpr engine::Color WallStripe = Rgb(0xF2B134);
inline constexpr engine::Color StandStep = Rgb(0xA7ADB5);
inline constexpr engine::Color StandSeat = Rgb(0x34507A);
inline constexpr engine::Color Steel = Rgb(0x5B6270);
// The second argument is the alpha; being below 1, it makes a material built by Solid transparent.
inline constexpr engine::Color NetMesh = Rgb(0x1B1E24, 0.78f);
inline constexpr engine::Color NetTape = Rgb(0xF4F4F4);
inline constexpr engine::Color NetPost = Rgb(0x2B2F36);
inline constexpr engine::Color Lamp = Rgb(0xFFF6DA);
inline constexpr engine::Color SkyTop = Rgb(0x4A8FD8);
inline constexpr engine::Color SkyHorizon = Rgb(0xCFE6F7);
inline constexpr engine::Color Ball = Rgb(0xE9F24A);

// UI.
inline constexpr engine::Color PanelDark = Rgb(0x14203A, 0.88f);
inline constexpr engine::Color PanelLight = Rgb(0xFFFFFF, 0.96f);
// Equal to WallStripe but separate, so changing one leaves the other as it is.
inline constexpr engine::Color Accent = Rgb(0xF2B134);
inline constexpr engine::Color AccentBlue = Rgb(0x2D6FB8);
inline constexpr engine::Color TextLight = Rgb(0xFFFFFF);
inline constexpr engine::Color TextDark = Rgb(0x14203A);
inline constexpr engine::Color Dim = Rgb(0x000000, 0.55f);
inline constexpr engine::Color ButtonFace = Rgb(0x1F2A44, 0.82f);

// Shirt colours of the crowd.
inline constexpr engine::Color Crowd[] = {Rgb(0xE4572E), Rgb(0xF3A712), Rgb(0x29335C), Rgb(0xFFFFFF), Rgb(0x669BBC),
                                          Rgb(0xA8C686), Rgb(0xDB2B39), Rgb(0x8E7DBE), Rgb(0x222222), Rgb(0xF0E6D2)};
// The avatar table picks entries 0 to 4 by position, so keep at least five and mind their order.
inline constexpr engine::Color Skin[] = {Rgb(0xF1C27D), Rgb(0xE0AC69), Rgb(0xC68642), Rgb(0x8D5524), Rgb(0xFFDBAC)};

}  // namespace content::palette

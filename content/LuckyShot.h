#pragma once

// The scene's name, kLuckyShotScene, is the menu's (it loads the scene).
#include "content/Menu.h"

// The Lucky Shot target practice's editor data: its scene, its data asset and its templates.
namespace content {

inline constexpr const char* kLuckyShotData = "LuckyShot/LuckyShotData";
// The target split into eight falling pieces.
inline constexpr const char* kBreakableTargetTemplate = "LuckyShot/BreakableTarget";

void RegisterLuckyShotScene();

}  // namespace content

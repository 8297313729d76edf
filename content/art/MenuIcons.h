#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace content::art {

// White icons on a clear ground for the menu's buttons, tinted by the image colour:
// "Home", "Shop", "Gear", "Settings", "Lock", "Play", "Trophy", "Target", "Book". Each call draws a
// new picture, so callers that show one often keep it.
std::shared_ptr<engine::Sprite> MenuIcon(const std::string& name);

}  // namespace content::art

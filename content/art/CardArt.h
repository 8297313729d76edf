#pragma once
#include <memory>

#include "engine/render/Texture.h"

// White shapes for the character cards, tinted by the images that show them.
namespace content::art {

// A five-pointed star.
std::shared_ptr<engine::Sprite> MakeStarSprite();
// A triangle pointing up, or down.
std::shared_ptr<engine::Sprite> MakeArrowSprite(bool up);
// A soft vertical glow, strongest at the bottom: the floor light behind a card's character.
std::shared_ptr<engine::Sprite> MakeStageSprite();

}  // namespace content::art

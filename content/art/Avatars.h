#pragma once
#include <memory>
#include <string>

#include "engine/render/Color.h"

#include "match/LevelRenderers.h"

namespace content::art {

// One round portrait sprite per character index: a coloured disc with a head-and-shoulders
// figure in the character's shirt colour.
std::shared_ptr<LevelRenderers> MakeAvatarSprites();
inline constexpr int kCharacterCount = 8;
// One portrait of that look, in the same style.
std::shared_ptr<engine::Sprite> MakePortrait(const engine::Color& background, const engine::Color& shirt,
                                             const engine::Color& skin, const engine::Color& hair, const std::string& name);

}  // namespace content::art

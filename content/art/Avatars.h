#pragma once
#include <memory>

#include "match/LevelRenderers.h"

namespace content::art {

// One round portrait sprite per character index: a coloured disc with a head-and-shoulders
// figure in the character's shirt colour.
std::shared_ptr<LevelRenderers> MakeAvatarSprites();
inline constexpr int kCharacterCount = 8;

}  // namespace content::art

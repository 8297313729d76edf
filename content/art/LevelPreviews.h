#pragma once
#include <memory>

#include "match/LevelRenderers.h"

namespace content::art {

// One picture per level for the level list: the level's court in its own colours, seen from
// behind the baseline, under its stands.
std::shared_ptr<LevelRenderers> MakeLevelPreviews(int levels);

}  // namespace content::art

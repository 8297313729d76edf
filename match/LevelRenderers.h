#pragma once
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

// A list of sprites shared by the menus, the modes and the HUD (avatars by character index,
// level pictures by level index).
class LevelRenderers {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> levelRenderers;
  // The entry at an index, or nullptr outside the list.
  std::shared_ptr<engine::Sprite> At(int index) const {
    if (index < 0 || index >= static_cast<int>(levelRenderers.size())) return nullptr;
    return levelRenderers[static_cast<size_t>(index)];
  }
};

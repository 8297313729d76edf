/*
 * Keeps null out of the slot map: setting null erases the slot, and looking up a missing one
 * returns null without adding it.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetTexture(const std::string& slot, std::shared_ptr<Texture> t) {
  if (t)
    textures_[slot] = std::move(t);
  else
    textures_.erase(slot);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& slot) const {
  auto it = textures_.find(slot);
  return it == textures_.end() ? nullptr : it->second;
}

}  // namespace engine

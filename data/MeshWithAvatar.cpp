/*
 * Turns the JSON list into entries whose position is the character index, loading each avatar and
 * body template by path. Problems are logged for each part, so one bad path costs neither the rest
 * of its entry nor the other characters.
 */
#include "data/MeshWithAvatar.h"

#include <fmt/format.h>

#include "engine/anim/Avatar.h"
#include "engine/core/Log.h"

std::shared_ptr<MeshWithAvatar> MeshWithAvatar::FromJson(const engine::Json& json) {
  auto asset = std::make_shared<MeshWithAvatar>();
  const auto list = json.is_object() ? json.find("playerAvatarAndMeshList") : json.end();
  // The order matters: the iterator is dereferenced only after the object and end tests have
  // passed.
  if (!json.is_object() || list == json.end() || !list->is_array()) {
    engine::Log::Error("MeshWithAvatar: \"playerAvatarAndMeshList\" should be a list; the asset is empty.");
    return asset;
  }
  for (const auto& item : *list) {
    // The size before the push is the index this entry will get, so the log lines name the right
    // character.
    const size_t index = asset->playerAvatarAndMeshList.size();
    PlayerAvatarAndMesh entry;
    // Guards the key lookups below; an item that is not an object gets both errors and an empty
    // entry.
    const bool isObject = item.is_object();
    if (isObject && item.contains("playerAvatar") && item["playerAvatar"].is_string()) {
      const auto path = item["playerAvatar"].get<std::string>();
      entry.playerAvatar = engine::Resources::Load<engine::Avatar>(path);
      if (!entry.playerAvatar)
        engine::Log::Error(fmt::format("MeshWithAvatar: character {} names the avatar \"{}\", which does not exist.",
                                       index, path));
    } else {
      engine::Log::Error(fmt::format("MeshWithAvatar: character {} has no avatar path.", index));
    }
    if (isObject && item.contains("playerMesh") && item["playerMesh"].is_string()) {
      const auto path = item["playerMesh"].get<std::string>();
      entry.playerMesh = engine::Resources::Load<engine::Template>(path);
      if (!entry.playerMesh)
        engine::Log::Error(fmt::format("MeshWithAvatar: character {} names the body template \"{}\", which does not exist.",
                                       index, path));
    } else {
      engine::Log::Error(fmt::format("MeshWithAvatar: character {} has no body template path.", index));
    }
    // Added even when incomplete: leaving out a broken entry 1 would move character 2's body to
    // index 1.
    asset->playerAvatarAndMeshList.push_back(std::move(entry));
  }
  return asset;
}

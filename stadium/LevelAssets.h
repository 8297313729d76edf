#pragma once
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

// Paths of a level's three assets; a level's number in a path is its index plus one.
namespace level_assets {

inline constexpr const char* kTextures = "Level_Mat_Textures/Level_";
inline constexpr const char* kMaterials = "Env_Materials_Scriptables/Env_";
inline constexpr const char* kStadium = "AllEnv/Env_";

inline std::string PathFor(const char* prefix, int level) { return fmt::format("{}{}", prefix, static_cast<long long>(level) + 1); }

// The level's asset; a level without one (a bad index from the save file or the menus) gets
// level 0's with an error; none when that is missing too.
template <class T>
std::shared_ptr<T> Load(const char* prefix, int level) {
  const std::string path = PathFor(prefix, level);
  if (auto asset = engine::Resources::Load<T>(path)) return asset;
  const std::string fallback = PathFor(prefix, 0);
  if (path == fallback) {
    engine::Log::Error(fmt::format("The level asset \"{}\" is missing.", path));
    return nullptr;
  }
  engine::Log::Error(fmt::format("The level asset \"{}\" is missing; \"{}\" is used instead.", path, fallback));
  auto asset = engine::Resources::Load<T>(fallback);
  if (!asset) engine::Log::Error(fmt::format("The level asset \"{}\" is missing.", fallback));
  return asset;
}

}  // namespace level_assets

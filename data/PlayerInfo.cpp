#include "data/PlayerInfo.h"

#include <fmt/format.h>

#include "engine/assets/JsonNumbers.h"
#include "engine/core/Log.h"

namespace {

template <class T>
void ReadNumber(const engine::Json& json, const char* key, T& field) {
  // Far beyond any stat or size a card shows; a wilder number is a broken file.
  constexpr T kLimit = static_cast<T>(1000000);
  engine::ReadBounded(json, key, field, static_cast<T>(-kLimit), kLimit, "PlayerInfo");
}

// The asset at the path under key, or none (logged) when the key is not a path or names nothing.
template <class T>
std::shared_ptr<T> ReadPath(const engine::Json& json, const char* key, const char* what) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return nullptr;
  if (!it->is_string()) {
    engine::Log::Warning(fmt::format("PlayerInfo: \"{}\" should be a {} path.", key, what));
    return nullptr;
  }
  const auto path = it->get<std::string>();
  auto asset = engine::Resources::Load<T>(path);
  if (!asset) engine::Log::Error(fmt::format("PlayerInfo: the {} \"{}\" does not exist.", what, path));
  return asset;
}

}  // namespace

std::shared_ptr<PlayerInfo> PlayerInfo::FromJson(const engine::Json& json) {
  auto info = std::make_shared<PlayerInfo>();
  if (!json.is_object()) {
    engine::Log::Error("PlayerInfo: the asset should be an object; it is empty.");
    return info;
  }
  if (const auto it = json.find("playerName"); it != json.end()) {
    if (it->is_string())
      info->playerName = it->get<std::string>();
    else
      engine::Log::Warning("PlayerInfo: \"playerName\" should be a text.");
  }
  ReadNumber(json, "playerRating", info->playerRating);
  info->playerObject = ReadPath<engine::Template>(json, "playerObject", "template");
  info->playerAvatar = ReadPath<engine::Sprite>(json, "playerAvatar", "sprite");
  ReadNumber(json, "powerScore", info->powerScore);
  ReadNumber(json, "speedValue", info->speedValue);
  ReadNumber(json, "staminaValue", info->staminaValue);
  ReadNumber(json, "scoreShot", info->scoreShot);
  return info;
}

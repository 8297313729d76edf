#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/render/Texture.h"

// One character's data asset ("PlayerInfo/Player_<index>"): its name, card figures, 3D model
// and avatar picture.
class PlayerInfo {
 public:
  PlayerInfo() = default;

  std::string playerName;
  // Star rating; a card lights as many stars as its integer part.
  float playerRating = 0.f;
  // The character's 3D model.
  std::shared_ptr<engine::Template> playerObject;
  std::shared_ptr<engine::Sprite> playerAvatar;
  std::int32_t powerScore = 0;
  float speedValue = 0.f;
  float staminaValue = 0.f;
  float scoreShot = 0.f;

  // Reads the fields by name; "playerObject" is a template path and "playerAvatar" a sprite
  // path. A wrong type or a path that names nothing is logged and leaves the field empty.
  static std::shared_ptr<PlayerInfo> FromJson(const engine::Json& json);
};

#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

// One entrant of the tournament ladder: a display name and an avatar.
struct PlayersData {
  std::string playerName;
  std::shared_ptr<engine::Sprite> avatar;
  // The human player's own entry; the ladder tells the player apart by this, never by name.
  bool isPlayer = false;
};

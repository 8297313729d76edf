#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/PlayerStats.h"

// The one record the game keeps between launches; its fields, in this order, are the save
// file's keys. Everyone reads and changes the shared copy in GameDataAccessor::gameData.
class GameData {
 public:
  GameData() = default;

  // First-run flag; the menu's first start clears it.
  bool isFirstTime = true;
  // Carried in the file; nothing in the game sets or reads it.
  bool IsPrivacyPolicyAccepted = false;
  std::int32_t totalCoins = 0;
  std::int32_t totalDiamonds = 0;
  // Slider values 0..1; the first-run defaults raise them to 1.
  float sfxVolume = 0.f;
  float musicVolume = 0.f;
  // 0-based index of the last unlocked level chosen in the level list.
  std::int32_t lastEnvSelected = 0;
  // 0-based index of the chosen character.
  std::int32_t lastCharacterSelected = 0;
  // The player's display name; none until one is given (null in the file).
  std::optional<std::string> playerSelectedName;
  // 0-based indices of the unlocked levels.
  std::vector<std::int32_t> allLevels;
  // Shared with the current profile; none when the file held null.
  std::shared_ptr<PlayerStats> playerStats = std::make_shared<PlayerStats>();
};

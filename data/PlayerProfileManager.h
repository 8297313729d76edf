#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/PlayerInfo.h"
#include "data/PlayerProfile.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Keeps the player's profile for the whole run, made on first use: it copies the name and the
// stats into the save record and saves, and credits each finished match.
class PlayerProfileManager : public engine::Behaviour {
 public:
  // What one finished match is worth: the XP it earns and the rating it is played against.
  static constexpr std::int32_t kMatchXP = 100;
  static constexpr float kMatchOpponentRating = 3.5f;

  // The live manager; made on an object "PlayerProfileManager" that survives scene loads when
  // there is none.
  static PlayerProfileManager* Instance();

  PlayerProfile* CurrentPlayer() const { return _currentPlayer.get(); }
  // The data asset of the character the player owns; none when it is missing.
  std::shared_ptr<PlayerInfo> CurrentPlayerInfo;
  // Reads CurrentPlayerInfo for a character index: at the first frame for the saved character,
  // and again whenever the player chooses one, so that the comparison and the result panel
  // show the character now owned.
  void LoadCurrentPlayerInfo(int character);

  // Builds the current profile from the save record: its name, and its stats object (shared)
  // or fresh stats when the record has none.
  void LoadInitialProfile();
  // A new current profile with fresh stats, copied into the save record and saved.
  PlayerProfile* CreateNewPlayer(const std::optional<std::string>& playerName);
  // Copies the current profile's stats and name into the save record and saves it.
  void SaveAllPlayers();
  // The one way a finished game reaches the stats: applied to the current profile's stats and
  // saved. Called once per match, at its deciding point; nothing without a current profile.
  void UpdatePlayerStats(bool won, float gameTime, std::int32_t earnedXP, float opponentRating);
  // Renames the current profile in memory only; the record changes at the next save.
  void UpdatePlayerName(const std::optional<std::string>& playerName);

  void Awake() override;
  void Start() override;

 private:
  static engine::Ref<PlayerProfileManager> _instance;
  std::shared_ptr<PlayerProfile> _currentPlayer;
  // Every profile built in this run, by identifier.
  std::map<std::string, std::shared_ptr<PlayerProfile>> _allPlayers;
};

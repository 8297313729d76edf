/*
 * Owns the current player's profile and moves it to and from the save record. LoadInitialProfile
 * or CreateNewPlayer must set a current player before the stats or name can be updated. Saving
 * copies the name and shares the stats pointer with the record, then asks the accessor to write
 * the file.
 */
#include "data/PlayerProfileManager.h"

#include <fmt/format.h>

#include "data/GameDataAccessor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

engine::Ref<PlayerProfileManager> PlayerProfileManager::_instance;

PlayerProfileManager* PlayerProfileManager::Instance() {
  if (!_instance) {
    engine::GameObject* holder = engine::GameObject::Create("PlayerProfileManager");
    // Recorded at once: inside a scene's build the new component wakes only after the build.
    _instance = holder->AddComponent<PlayerProfileManager>();
  }
  return _instance.get();
}

void PlayerProfileManager::Awake() {
  // The component made by Instance() may already be recorded when it wakes; comparing with this
  // keeps it from destroying itself.
  if (PlayerProfileManager* live = _instance.get(); live && live != this) {
    engine::Destroy(gameObject());
    return;
  }
  _instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void PlayerProfileManager::Start() {
  const auto& record = GameDataAccessor::gameData;
  // Without a record the character with index 0 is used.
  LoadCurrentPlayerInfo(record ? record->lastCharacterSelected : 0);
}

void PlayerProfileManager::LoadCurrentPlayerInfo(int character) {
  const std::string path = fmt::format("PlayerInfo/Player_{}", character);
  // A missing asset replaces the previous info with null, so readers must check for it.
  CurrentPlayerInfo = engine::Resources::Load<PlayerInfo>(path);
  if (!CurrentPlayerInfo) engine::Log::Warning(fmt::format("The owned character's asset \"{}\" is missing.", path));
}

void PlayerProfileManager::LoadInitialProfile() {
  const auto& record = GameDataAccessor::gameData;
  if (!record) {
    // The save inside CreateNewPlayer then stops at its own missing-record warning, leaving a
    // profile in memory.
    CreateNewPlayer(std::string("Player"));
    return;
  }
  auto profile = std::make_shared<PlayerProfile>(record->playerSelectedName);
  // Left out of the record until the next save, as a stats object of its own.
  profile->set_Stats(record->playerStats ? record->playerStats : std::make_shared<PlayerStats>());
  _currentPlayer = profile;
  // Each profile has a new identifier, so loading again adds an entry under another key.
  _allPlayers[profile->PlayerID()] = profile;
}

PlayerProfile* PlayerProfileManager::CreateNewPlayer(const std::optional<std::string>& playerName) {
  auto profile = std::make_shared<PlayerProfile>(playerName);
  _allPlayers[profile->PlayerID()] = profile;
  _currentPlayer = profile;
  if (const auto& record = GameDataAccessor::gameData) {
    record->playerSelectedName = playerName;
    // From here the record and the profile share one stats object, so a later game result shows in
    // both.
    record->playerStats = profile->Stats();
  }
  SaveAllPlayers();
  return profile.get();
}

void PlayerProfileManager::SaveAllPlayers() {
  if (!_currentPlayer) {
    engine::Log::Warning("There is no current player to save.");
    return;
  }
  engine::Log::Info("Saving all players...   " + _currentPlayer->PlayerName.value_or(""));
  const auto& record = GameDataAccessor::gameData;
  if (!record) {
    // Without a record the profile lives on in memory; nothing is lost by not writing.
    engine::Log::Warning("There is no save record yet; the profile is kept in memory only.");
    return;
  }
  // Needed even though CreateNewPlayer sets both fields: a loaded profile may hold stats the
  // record lacks, and UpdatePlayerName changes only the profile.
  record->playerStats = _currentPlayer->Stats();
  record->playerSelectedName = _currentPlayer->PlayerName;
  if (GameDataAccessor* accessor = GameDataAccessor::Instance()) accessor->SaveGameData();
}

void PlayerProfileManager::UpdatePlayerStats(bool won, float gameTime, std::int32_t earnedXP, float opponentRating) {
  if (!_currentPlayer) return;
  // Stats can be null through set_Stats, so a fresh object is put in before the update
  // dereferences it.
  if (!_currentPlayer->Stats()) _currentPlayer->set_Stats(std::make_shared<PlayerStats>());
  _currentPlayer->Stats()->UpdateAfterGame(won, gameTime, earnedXP, opponentRating);
  SaveAllPlayers();
}

void PlayerProfileManager::UpdatePlayerName(const std::optional<std::string>& playerName) {
  // Changes memory only; the record gets the name at the next SaveAllPlayers.
  if (_currentPlayer) _currentPlayer->PlayerName = playerName;
}

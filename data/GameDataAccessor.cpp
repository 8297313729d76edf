/*
 * Loads the shared save record on enable and writes it on disable.
 */
#include "data/GameDataAccessor.h"

#include "data/SaveSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"

std::shared_ptr<GameData> GameDataAccessor::gameData;

namespace {
// Drops the record on a run reset, so that the next enable reads the file again.
const bool g_reset = engine::Run::OnReset([] { GameDataAccessor::gameData.reset(); });
}

void GameDataAccessor::OnEnable() { LoadGameData(); }

void GameDataAccessor::OnDisable() { SaveGameData(); }

void GameDataAccessor::LoadGameData() {
  // Rereading would discard changes not yet saved.
  if (gameData) return;
  gameData = SaveSystem::LoadGameData();
}

void GameDataAccessor::SaveGameData() {
  if (!gameData) {
    engine::Log::Warning("There is no save record to write yet.");
    return;
  }
  SaveSystem::SaveGameData(*gameData);
}

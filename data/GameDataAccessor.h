#pragma once
#include <memory>

#include "data/GameData.h"
#include "data/SingletonNonDestructive.h"

// Holds the save record for the whole run: loads it when first enabled (in the start-up
// scene) and writes it when disabled, as at quit.
class GameDataAccessor : public SingletonNonDestructive<GameDataAccessor> {
 public:
  // The one shared record; set by the first enabled accessor and never replaced in a run.
  static std::shared_ptr<GameData> gameData;

  // Writes the record to the save file (a failure is logged; the record stays in memory).
  void SaveGameData();

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Loads the record unless one is already held.
  void LoadGameData();
};

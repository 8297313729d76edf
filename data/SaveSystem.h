#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/GameData.h"
#include "engine/assets/Resources.h"

// Reads and writes the save file "GameData.json" in the persistent data folder.
// A save goes through a temporary file that replaces the old one in one step (the previous
// file is kept as "GameData.json.bak"), so a kill during a save leaves the old or the new file.
// A file that cannot be read is moved aside, never deleted, and the backup is tried.
class SaveSystem {
 public:
  SaveSystem() = delete;

  // The record in the save file; a new record (written at once) when there is no file or
  // neither the file nor its backup can be read. Never none.
  static std::shared_ptr<GameData> LoadGameData();
  // Replaces the file with the whole record. On failure the reason is logged, the old file
  // stays and false comes back; the game goes on with the record in memory.
  static bool SaveGameData(const GameData& gameData);

  // The file's text for a record: two-space indentation, keys in field order, floats always
  // with a decimal point, names as valid UTF-8 (bad bytes replaced), no trailing newline.
  static std::string ToJsonText(const GameData& gameData);
  // A record from the file's top-level object. Keys apply in file order, stats through their
  // setters; unknown keys are ignored; a value of the wrong kind or out of float range keeps
  // the new-record value with a warning naming the key; integers are clamped into 32 bits.
  static GameData FromJson(const engine::Json& json);
  // The record in a file's text, or none (with the reason) when it is not a JSON object.
  static std::optional<GameData> FromJsonText(const std::string& text, std::string* whyNot = nullptr);

 private:
  // The persistent data folder followed by "/GameData.json", fixed at first use in a run.
  static const std::string& filePath();
};

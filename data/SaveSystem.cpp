/*
 * Stores the player's record as a JSON file with one backup and brings it back even after a
 * damaged or interrupted write. Saving goes to a temporary file first, turns the current file into
 * the backup if it still holds a record, and then renames the new file into place. Loading tries
 * the file, then the backup, then a fresh record, and moves unreadable files aside instead of
 * deleting them. Reading is tolerant field by field: a value of the wrong kind is logged and the
 * new-record default is kept.
 */
#include "data/SaveSystem.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/SafeFile.h"
#include "engine/core/JsonDepth.h"

namespace {

// The writer's JSON: 32-bit floats, so 3.55f is written "3.55" and 1 as "1.0".
using SaveJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                      std::uint64_t, float>;

constexpr const char* kFileName = "/GameData.json";
constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kBackupSuffix = ".bak";
constexpr const char* kCorruptSuffix = ".corrupt-";
constexpr int kIndent = 2;

// Built at the first use in filePath and emptied at a run reset, so the next run asks for its data
// folder again.
std::string g_filePath;
const bool g_reset = engine::Run::OnReset([] { g_filePath.clear(); });

// Reads errno, so it must be called before any other call that could overwrite it.
std::string OsReason() { return std::strerror(errno); }

// JSON has no NaN or infinity; the library would write null, which the reader refuses as not being
// a number.
float Finite(float v) { return std::isfinite(v) ? v : 0.f; }

SaveJson StatsToJson(const PlayerStats& s) {
  SaveJson j = SaveJson::object();
  j["TimePlayed"] = Finite(s.TimePlayed());
  j["XP"] = s.XP();
  j["CurrentTier"] = s.CurrentTier();
  j["TotalGames"] = s.TotalGames();
  j["GamesWon"] = s.GamesWon();
  j["KoraRating"] = Finite(s.KoraRating());
  // The losses and the win ratio are written for whoever reads the file. ApplyStats skips both,
  // since they follow from the totals.
  j["GamesLost"] = s.GamesLost();
  j["WinRatio"] = Finite(s.WinRatio());
  return j;
}

// Reads one value of the file, warning by key name when it is of the wrong kind.
class FieldReader {
 public:
  explicit FieldReader(std::string scope) : scope_(std::move(scope)) {}

  std::optional<bool> Bool(const std::string& key, const engine::Json& v) const {
    if (v.is_boolean()) return v.get<bool>();
    // The comma logs the warning first and then returns none, so the caller keeps the value it
    // already has.
    return Wrong(key, "true or false"), std::nullopt;
  }
  // Whole numbers, clamped into 32 bits; a number written with a fraction part is refused.
  std::optional<std::int32_t> Int(const std::string& key, const engine::Json& v) const {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // Tested first because the library also counts unsigned numbers as integers, and one above the
    // signed 64-bit range would not survive the next branch. 3000000000 is read as 2147483647.
    if (v.is_number_unsigned()) return Clamped(key, v.get<std::uint64_t>() > std::uint64_t{hi}, hi, v);
    if (v.is_number_integer()) {
      auto n = v.get<std::int64_t>();
      if (n > hi) return Clamped(key, true, hi, v);
      if (n < lo) return Clamped(key, true, lo, v);
      return static_cast<std::int32_t>(n);
    }
    if (v.is_number_float()) {
      double d = v.get<double>();
      // A float without a fraction is accepted: 12.0 becomes 12, while 12.5 falls through to the
      // warning.
      if (std::isfinite(d) && std::trunc(d) == d) {
        if (d > hi) return Clamped(key, true, hi, v);
        if (d < lo) return Clamped(key, true, lo, v);
        return static_cast<std::int32_t>(d);
      }
    }
    return Wrong(key, "a whole number"), std::nullopt;
  }
  // Any number that a 32-bit float can hold.
  std::optional<float> Float(const std::string& key, const engine::Json& v) const {
    if (v.is_number()) {
      // The range shows only after narrowing: 1e39 is a fine double but infinite as a float, so it
      // is refused.
      auto f = static_cast<float>(v.get<double>());
      if (std::isfinite(f)) return f;
      engine::Log::Warning(fmt::format("The save file's {} is out of range ({}); the new-record value is kept.",
                                       Name(key), v.dump()));
      return std::nullopt;
    }
    return Wrong(key, "a number"), std::nullopt;
  }
  // A string; null stands for none.
  std::optional<std::optional<std::string>> Text(const std::string& key, const engine::Json& v) const {
    // The outer optional tells whether the value was usable, the inner one whether there is a
    // string. Null therefore sets the field to none, while a number leaves it untouched.
    if (v.is_null()) return std::optional<std::string>{};
    if (v.is_string()) return std::optional<std::string>{v.get<std::string>()};
    return Wrong(key, "a string or null"), std::nullopt;
  }
  void Wrong(const std::string& key, const char* expected) const {
    engine::Log::Warning(fmt::format("The save file's {} should be {}; the new-record value is kept.", Name(key),
                                     expected));
  }

 private:
  std::string Name(const std::string& key) const {
    // Gives "playerStats.XP" for a nested key and plain "totalCoins" at the top level, where the
    // scope is empty.
    return fmt::format("\"{}\"", scope_.empty() ? key : scope_ + "." + key);
  }
  std::int32_t Clamped(const std::string& key, bool clamped, std::int32_t limit, const engine::Json& v) const {
    // Reached only when the value fits, so the cast loses nothing.
    if (!clamped) return static_cast<std::int32_t>(v.get<std::int64_t>());
    engine::Log::Warning(fmt::format("The save file's {} ({}) does not fit 32 bits; it is read as {}.", Name(key),
                                     v.dump(), limit));
    return limit;
  }
  std::string scope_;
};

// Goes through the setters, so values of the right kind but out of range are corrected rather than
// refused. Unknown keys are passed over.
void ApplyStats(PlayerStats& s, const engine::Json& json) {
  FieldReader r("playerStats");
  for (const auto& [key, v] : json.items()) {
    if (key == "TimePlayed") {
      if (auto f = r.Float(key, v)) s.set_TimePlayed(*f);
    } else if (key == "XP") {
      if (auto n = r.Int(key, v)) s.set_XP(*n);
    } else if (key == "CurrentTier") {
      // A null tier becomes an empty string, which the setter turns into "Bronze".
      if (auto t = r.Text(key, v)) s.set_CurrentTier(t->value_or(""));
    } else if (key == "TotalGames") {
      if (auto n = r.Int(key, v)) s.set_TotalGames(*n);
    } else if (key == "GamesWon") {
      // The setter clamps to the total held at this moment, so wins count in full only once
      // TotalGames has been applied.
      if (auto n = r.Int(key, v)) s.set_GamesWon(*n);
    } else if (key == "KoraRating") {
      if (auto f = r.Float(key, v)) s.set_KoraRating(*f);
    }
  }
}

// The text with every invalid UTF-8 sequence replaced by U+FFFD, by the JSON library's own
// decoder: a hand-edited name must not make the whole file unreadable.
std::string RepairUtf8(const std::string& text) {
  // The text is wrapped as one JSON string: dumping it replaces the bad bytes and parsing undoes
  // the escaping. Valid text comes back unchanged, which lets FromJsonText detect a repair by
  // comparing.
  SaveJson asString = text;
  SaveJson back = SaveJson::parse(asString.dump(-1, ' ', false, SaveJson::error_handler_t::replace), nullptr, false);
  return back.is_string() ? back.get<std::string>() : text;
}

// A save file is a few kilobytes; anything near this is not one.
constexpr std::size_t kMaxSaveBytes = 1 << 20;

bool Exists(const std::string& path) { return engine::safefile::Exists(path); }

// Makes the backup a second name of the current file, swapped in by a rename, so that some
// backup stands at every moment.
void KeepBackup(const std::string& path) {
  const std::string backup = path + kBackupSuffix;
  // A leftover of this name from an interrupted save would make the link below fail, so it is
  // removed first.
  const std::string next = backup + kTempSuffix;
  ::unlink(next.c_str());
  // A hard link costs no copying. Where the file system refuses it, the contents are copied under
  // the same temporary name instead.
  if (::link(path.c_str(), next.c_str()) != 0) {
    std::string why;
    std::string text;
    if (!engine::safefile::ReadRegular(path, text, why, kMaxSaveBytes) ||
        !engine::safefile::WriteNew(next, text, why)) {
      engine::Log::Warning(fmt::format("Could not keep the backup {}: {}", backup, why));
      return;
    }
  }
  // The rename replaces the old backup in one step; if it fails, the old backup still stands.
  if (::rename(next.c_str(), backup.c_str()) != 0) {
    engine::Log::Warning(fmt::format("Could not replace the backup {}: {}", backup, OsReason()));
    ::unlink(next.c_str());
  }
}

// The stamp is exact to the second only, so two files moved within one second need the counter in
// MoveAside.
std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Moves a bad file to a free "<name>.corrupt-<UTC time>" name; false when it could not be moved.
bool MoveAside(const std::string& path, std::string& movedTo) {
  const std::string base = path + kCorruptSuffix + UtcStamp();
  movedTo = base;
  // A rename would silently replace an existing file, so a free name is searched: the plain stamp,
  // then "-1", "-2" and so on.
  for (int n = 1; Exists(movedTo); ++n) movedTo = fmt::format("{}-{}", base, n);
  if (::rename(path.c_str(), movedTo.c_str()) == 0) return true;
  engine::Log::Error(fmt::format("Could not move the unreadable save file {} aside: {}", path, OsReason()));
  return false;
}

// The record in the file at path, or none with the reason.
std::optional<GameData> ReadRecord(const std::string& path, std::string& why) {
  std::string text;
  if (!engine::safefile::ReadRegular(path, text, why, kMaxSaveBytes)) return std::nullopt;
  return SaveSystem::FromJsonText(text, &why);
}

// Whether the file at path holds a record, without a word in the log: only such a file may
// become the backup, which must always be the last good copy.
bool HoldsRecord(const std::string& path) {
  std::string text, why;
  if (!engine::safefile::ReadRegular(path, text, why, kMaxSaveBytes)) return false;
  if (engine::JsonNestedDeeperThan(text)) return false;
  // Parsed as it stands, without the UTF-8 repair of FromJsonText: a file with invalid bytes does
  // not count, and the older backup is kept.
  engine::Json json = engine::Json::parse(text, nullptr, false);
  return !json.is_discarded() && json.is_object();
}

// The record in the backup, or none; an unreadable backup is moved aside with the reason.
std::shared_ptr<GameData> RestoreFromBackup(const std::string& path) {
  const std::string backup = path + kBackupSuffix;
  if (!Exists(backup)) return nullptr;
  std::string why;
  if (auto fromBackup = ReadRecord(backup, why)) {
    engine::Log::Warning(fmt::format("The game was restored from the backup {}.", backup));
    return std::make_shared<GameData>(std::move(*fromBackup));
  }
  // Reported here only when the move worked; MoveAside logs its own failure.
  if (std::string movedTo; MoveAside(backup, movedTo))
    engine::Log::Error(
        fmt::format("The backup {} could not be read either ({}); it was moved to {}.", backup, why, movedTo));
  return nullptr;
}

}  // namespace

const std::string& SaveSystem::filePath() {
  if (g_filePath.empty()) g_filePath = engine::Application::persistentDataPath() + kFileName;
  return g_filePath;
}

std::string SaveSystem::ToJsonText(const GameData& d) {
  SaveJson j = SaveJson::object();
  j["isFirstTime"] = d.isFirstTime;
  j["IsPrivacyPolicyAccepted"] = d.IsPrivacyPolicyAccepted;
  j["totalCoins"] = d.totalCoins;
  j["totalDiamonds"] = d.totalDiamonds;
  j["sfxVolume"] = Finite(d.sfxVolume);
  j["musicVolume"] = Finite(d.musicVolume);
  j["lastEnvSelected"] = d.lastEnvSelected;
  j["lastCharacterSelected"] = d.lastCharacterSelected;
  // A missing name is written as null, which Text reads back as none, so it stays distinct from an
  // empty name.
  j["playerSelectedName"] = d.playerSelectedName ? SaveJson(*d.playerSelectedName) : SaveJson(nullptr);
  j["allLevels"] = SaveJson::array();
  for (std::int32_t level : d.allLevels) j["allLevels"].push_back(level);
  // A record without a stats object is written with fresh stats, so the file always has the object
  // that FromJson expects.
  j["playerStats"] = StatsToJson(d.playerStats ? *d.playerStats : PlayerStats{});
  // The replace handler matters here: by default the library throws on invalid UTF-8, and one bad
  // name would block the save.
  return j.dump(kIndent, ' ', false, SaveJson::error_handler_t::replace);
}

GameData SaveSystem::FromJson(const engine::Json& json) {
  // Starts from the defaults of a new record, so keys the file lacks, as in one written before a
  // field existed, keep those values.
  GameData d;
  if (!json.is_object()) return d;
  FieldReader r("");
  for (const auto& [key, v] : json.items()) {
    if (key == "isFirstTime") {
      if (auto b = r.Bool(key, v)) d.isFirstTime = *b;
    } else if (key == "IsPrivacyPolicyAccepted") {
      if (auto b = r.Bool(key, v)) d.IsPrivacyPolicyAccepted = *b;
    } else if (key == "totalCoins") {
      if (auto n = r.Int(key, v)) d.totalCoins = *n;
    } else if (key == "totalDiamonds") {
      if (auto n = r.Int(key, v)) d.totalDiamonds = *n;
    } else if (key == "sfxVolume") {
      if (auto f = r.Float(key, v)) d.sfxVolume = *f;
    } else if (key == "musicVolume") {
      if (auto f = r.Float(key, v)) d.musicVolume = *f;
    } else if (key == "lastEnvSelected") {
      if (auto n = r.Int(key, v)) d.lastEnvSelected = *n;
    } else if (key == "lastCharacterSelected") {
      if (auto n = r.Int(key, v)) d.lastCharacterSelected = *n;
    } else if (key == "playerSelectedName") {
      if (auto t = r.Text(key, v)) d.playerSelectedName = *t;
    } else if (key == "allLevels") {
      if (!v.is_array()) {
        r.Wrong(key, "a list of whole numbers");
        continue;
      }
      // The file's list replaces the default one instead of adding to it. Unreadable entries are
      // dropped, so those after them move up one place.
      d.allLevels.clear();
      for (const auto& item : v)
        if (auto n = r.Int(key, item)) d.allLevels.push_back(*n);
    } else if (key == "playerStats") {
      if (v.is_object()) {
        d.playerStats = std::make_shared<PlayerStats>();
        ApplyStats(*d.playerStats, v);
      } else {
        // A record without stats would have no profile to credit; null is as wrong as any.
        r.Wrong(key, "an object");
      }
    }
  }
  return d;
}

std::optional<GameData> SaveSystem::FromJsonText(const std::string& text, std::string* whyNot) {
  std::string repaired = RepairUtf8(text);
  if (repaired != text) engine::Log::Warning("The save file holds invalid UTF-8; the bad bytes are read as U+FFFD.");
  const bool tooDeep = engine::JsonNestedDeeperThan(repaired);
  // Deep nesting is ruled out before parsing, and its discarded value is told apart from a syntax
  // error by tooDeep, which is tested first below.
  engine::Json json = tooDeep ? engine::Json(engine::Json::value_t::discarded) : engine::Json::parse(repaired, nullptr, false);
  std::string why;
  if (tooDeep)
    why = fmt::format("the file nests deeper than {} levels", engine::kMaxJsonDepth);
  else if (json.is_discarded())
    why = text.empty() ? "the file is empty" : "the file is not valid JSON";
  else if (!json.is_object())
    why = "the file does not hold a JSON object";
  if (!why.empty()) {
    // The reason is optional; a caller that passes null gets only the empty result.
    if (whyNot) *whyNot = why;
    return std::nullopt;
  }
  return FromJson(json);
}

// Never returns null: each path ends in the file's record, the backup's or a fresh one. The result
// of the save is not checked, so the game can go on with the record in memory even when the disk
// refuses it.
std::shared_ptr<GameData> SaveSystem::LoadGameData() {
  const std::string& path = filePath();
  if (!Exists(path)) {
    // A missing file beside a backup is a save or a repair cut short: the backup is the record.
    std::shared_ptr<GameData> record;
    if (Exists(path + kBackupSuffix)) {
      engine::Log::Warning(fmt::format("The save file {} is missing; its backup is tried.", path));
      record = RestoreFromBackup(path);
    }
    if (!record) record = std::make_shared<GameData>();
    // Writes the main file at once, so the next start finds it. With no file at the path there is
    // nothing for SaveGameData to turn into a backup, and an existing backup stays as it is.
    SaveGameData(*record);
    return record;
  }
  std::string why;
  if (auto record = ReadRecord(path, why)) return std::make_shared<GameData>(std::move(*record));

  std::string movedTo;
  // The bad file must go first: the save below would otherwise rename over it and its contents
  // would be lost.
  const bool moved = MoveAside(path, movedTo);
  if (moved)
    engine::Log::Error(fmt::format("The save file {} could not be read ({}); it was moved to {}.", path, why, movedTo));
  else
    engine::Log::Error(fmt::format("The save file {} could not be read ({}).", path, why));
  std::shared_ptr<GameData> record = moved ? RestoreFromBackup(path) : nullptr;
  if (!record) record = std::make_shared<GameData>();
  // Only once the bad file is out of the way may a save replace it.
  if (moved) SaveGameData(*record);
  return record;
}

bool SaveSystem::SaveGameData(const GameData& gameData) {
  const std::string& path = filePath();
  // Lies in the same folder as the save file, because a rename is atomic only within one file
  // system.
  const std::string temp = path + kTempSuffix;
  std::string text;
  try {
    text = ToJsonText(gameData);
  } catch (const std::exception& e) {
    engine::Log::Error(fmt::format("Could not write the save record: {}", e.what()));
    return false;
  }
  std::string why;
  // Until the final rename the old save is untouched, so a full disk or a crash here costs only
  // the new data.
  if (!engine::safefile::WriteNew(temp, text, why)) {
    engine::Log::Error(fmt::format("Could not save the game to {}: {}", path, why));
    return false;
  }
  // Done only once the new text is on disk. After linking, the old file has two names; the rename
  // below takes the first, and the old contents live on as the backup.
  if (HoldsRecord(path)) KeepBackup(path);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    engine::Log::Error(fmt::format("Could not save the game to {}: {}", path, OsReason()));
    ::unlink(temp.c_str());
    return false;
  }
  // The rename changes the folder rather than the file, so the folder has to be synced as well for
  // the new name to survive a power cut.
  engine::safefile::SyncFolderOf(path);
  return true;
}

/*
 * Checks how a GameData record becomes JSON text and returns from it, and how loading and saving
 * cope with files that are torn, missing, blocked or planted. Tests that need only text call
 * ToJsonText and FromJsonText; the others go through SaveGameData and LoadGameData, which take no
 * path and are expected to work on GameData.json inside TempDir(). A test usually prepares that
 * folder by hand, makes one call, then compares the record, the exact file bytes and the number of
 * logged warnings and errors. The log gathers lines for a whole test, so those that loop over rows
 * clear it, and most empty the folder, before each row.
 */
#include <linux/capability.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "data/SaveSystem.h"
#include "tests/support/TestRun.h"

using namespace engine;
namespace fs = std::filesystem;
using testing_support::RunTest;

namespace {

// Compared byte for byte, so key order, the two-space indent, the decimal point in 0.0 and the
// lack of a final newline all count. GamesLost and WinRatio are written here although the reader
// ignores them.
constexpr const char* kDefaultFile = R"({
  "isFirstTime": true,
  "IsPrivacyPolicyAccepted": false,
  "totalCoins": 0,
  "totalDiamonds": 0,
  "sfxVolume": 0.0,
  "musicVolume": 0.0,
  "lastEnvSelected": 0,
  "lastCharacterSelected": 0,
  "playerSelectedName": null,
  "allLevels": [],
  "playerStats": {
    "TimePlayed": 0.0,
    "XP": 0,
    "CurrentTier": "Bronze",
    "TotalGames": 0,
    "GamesWon": 0,
    "KoraRating": 3.5,
    "GamesLost": 0,
    "WinRatio": 0.0
  }
})";

// A file that cannot be opened reads as an empty string, so comparing the result with non-empty
// text also proves that the file exists.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// Replaces whatever the file held. The stream closes on return, so the text is on its way to the
// file before the next call looks at it.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// The names below have to match the ones the save system uses itself, because no test hands it a
// path.
class SaveSystemTest : public RunTest {
 protected:
  fs::path SavePath() { return TempDir() / "GameData.json"; }
  fs::path BackupPath() { return TempDir() / "GameData.json.bak"; }
  // Files beside the save file whose names start with prefix.
  std::vector<fs::path> FilesStartingWith(const std::string& prefix) {
    std::vector<fs::path> out;
    // Searching backwards from position 0 can match only at the start of the name.
    // "GameData.json.corrupt-" therefore does not pick up "GameData.json.bak.corrupt-", and the
    // two kinds can be counted apart.
    for (auto& e : fs::directory_iterator(TempDir()))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }
  // Falls back to a new record when the text is refused, so the caller's checks still run and
  // report instead of reading an empty optional. ASSERT_TRUE is no choice here, since it needs a
  // function returning void.
  GameData Read(const std::string& text) {
    auto d = SaveSystem::FromJsonText(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(GameData{});
  }
};

// Gives the stored fields values that differ from a new record's, so a field lost on the way to
// the file or back shows up as its default.
GameData EveryFieldSet() {
  GameData d;
  d.isFirstTime = false;
  d.IsPrivacyPolicyAccepted = true;
  // The largest 32-bit value, to show that the top of the range passes without being clamped.
  d.totalCoins = 2147483647;
  d.totalDiamonds = -5;
  d.sfxVolume = 0.1f;
  d.musicVolume = 3.55f;
  d.lastEnvSelected = 4;
  d.lastCharacterSelected = 3;
  // Holds a letter outside ASCII and two quotation marks, so both UTF-8 and escaping are put to
  // use.
  d.playerSelectedName = "Zoë \"Dink\" Ng";
  d.allLevels = {0, 2, 4};
  d.playerStats->set_TimePlayed(12345.5f);
  d.playerStats->set_XP(2500);
  d.playerStats->set_CurrentTier("Gold");
  // The total goes before the wins: the read table expects wins that arrive before their total to
  // end up as 0.
  d.playerStats->set_TotalGames(7);
  d.playerStats->set_GamesWon(5);
  // Below the lowest rating of 1, so the round trip expects 1 back and not 0.001.
  d.playerStats->set_KoraRating(1e-3f);
  return d;
}

}  // namespace

TEST_F(SaveSystemTest, FirstLaunchWritesTheDefaultFileExactly) {
  EXPECT_EQ(SaveSystem::ToJsonText(GameData{}), kDefaultFile);
  // The load must find no file, or it would not take the first-launch path.
  ASSERT_FALSE(fs::exists(SavePath()));
  auto d = SaveSystem::LoadGameData();
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->isFirstTime);
  EXPECT_FALSE(d->playerSelectedName);
  // Nothing was saved by the test, so the load itself must have written this file.
  EXPECT_EQ(ReadFile(SavePath()), kDefaultFile);
  // A missing file on first launch is normal and must not be logged as a problem.
  EXPECT_EQ(log->Count(LogType::Warning) + log->Count(LogType::Error), 0);
}

TEST_F(SaveSystemTest, EveryFieldRoundTripsThroughTheFile) {
  GameData d = EveryFieldSet();
  ASSERT_TRUE(SaveSystem::SaveGameData(d));
  const std::string text = ReadFile(SavePath());
  // The comma pins the end of the number. 0.1f widened to double is 0.10000000149011612, and that
  // longer text would not match.
  EXPECT_NE(text.find("\"sfxVolume\": 0.1,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"musicVolume\": 3.55,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"TimePlayed\": 12345.5,"), std::string::npos) << text;
  // One entry per line, indented by four spaces because the array sits one level inside the top
  // object.
  EXPECT_NE(text.find("\"allLevels\": [\n    0,\n    2,\n    4\n  ],"), std::string::npos) << text;
  // Never set by the test: it is worked out as 7 games less 5 won.
  EXPECT_NE(text.find("\"GamesLost\": 2,"), std::string::npos) << text;

  auto back = SaveSystem::LoadGameData();
  // Writing the loaded record again must give the same bytes, which also covers fields not
  // compared one by one below.
  EXPECT_EQ(SaveSystem::ToJsonText(*back), text);
  EXPECT_FALSE(back->isFirstTime);
  EXPECT_TRUE(back->IsPrivacyPolicyAccepted);
  EXPECT_EQ(back->totalCoins, 2147483647);
  EXPECT_EQ(back->totalDiamonds, -5);
  EXPECT_EQ(back->sfxVolume, 0.1f);
  EXPECT_EQ(back->musicVolume, 3.55f);
  EXPECT_EQ(back->lastEnvSelected, 4);
  EXPECT_EQ(back->lastCharacterSelected, 3);
  EXPECT_EQ(back->playerSelectedName, d.playerSelectedName);
  EXPECT_EQ(back->allLevels, d.allLevels);
  ASSERT_TRUE(back->playerStats);
  EXPECT_EQ(back->playerStats->TimePlayed(), 12345.5f);
  EXPECT_EQ(back->playerStats->XP(), 2500);
  EXPECT_EQ(back->playerStats->CurrentTier(), "Gold");
  EXPECT_EQ(back->playerStats->TotalGames(), 7);
  EXPECT_EQ(back->playerStats->GamesWon(), 5);
  EXPECT_EQ(back->playerStats->KoraRating(), 1.f);  // 1e-3 was clamped by the setter already
}

TEST_F(SaveSystemTest, UnwritableValuesAreWrittenSafely) {
  GameData d;
  // JSON has no way to write NaN or infinity, so both are expected as 0.0 in the text.
  d.sfxVolume = std::numeric_limits<float>::quiet_NaN();
  d.musicVolume = std::numeric_limits<float>::infinity();
  d.playerSelectedName = std::string("Bad\xff\xfe") + "Name";
  // A record may reach the writer without stats; the text must then hold a fresh stats object, as
  // a null would be refused on reading.
  d.playerStats.reset();
  const std::string text = SaveSystem::ToJsonText(d);
  EXPECT_NE(text.find("\"sfxVolume\": 0.0,"), std::string::npos);
  EXPECT_NE(text.find("\"musicVolume\": 0.0,"), std::string::npos);
  // EF BF BD is U+FFFD in UTF-8. It stands twice because each of the two bad bytes is replaced by
  // its own.
  EXPECT_NE(text.find("\"playerSelectedName\": \"Bad\xEF\xBF\xBD\xEF\xBF\xBDName\","), std::string::npos) << text;
  EXPECT_NE(text.find("\"playerStats\": {\n    \"TimePlayed\": 0.0,"), std::string::npos) << "fresh stats, not null";
  ASSERT_TRUE(SaveSystem::SaveGameData(d));
  EXPECT_TRUE(SaveSystem::LoadGameData()->playerStats);
}

// One row: a file's text, then what the record holds and how many warnings the read gave.
struct ReadCase {
  const char* name;
  const char* text;
  // Gets the record after parsing; its checks report under the row's name through the trace set in
  // the loop.
  std::function<void(const GameData&)> check;
  // An exact count, so a row also fails when a value is corrected with a warning that should have
  // been silent.
  int warnings;
};

// Shows two kinds of correction. A stat outside its own range is pulled in silently, while a wrong
// type or a number too big for its field also costs one warning each.
TEST_F(SaveSystemTest, ReadTable) {
  const std::vector<ReadCase> cases = {
      {"GamesWon after TotalGames is kept", R"({"playerStats": {"TotalGames": 10, "GamesWon": 4}})",
       [](const GameData& d) { EXPECT_EQ(d.playerStats->GamesWon(), 4); }, 0},
      {"GamesWon before TotalGames reads 0", R"({"playerStats": {"GamesWon": 4, "TotalGames": 10}})",
       [](const GameData& d) {
         // Keys are applied in file order. When 4 wins arrive the total is still 0, so they are
         // cut to 0, and the later total of 10 does not bring them back.
         EXPECT_EQ(d.playerStats->GamesWon(), 0);
         EXPECT_EQ(d.playerStats->TotalGames(), 10);
       },
       0},
      {"GamesWon above TotalGames is clamped", R"({"playerStats": {"TotalGames": 3, "GamesWon": 9}})",
       [](const GameData& d) { EXPECT_EQ(d.playerStats->GamesWon(), 3); }, 0},
      {"rating 9 reads 8", R"({"playerStats": {"KoraRating": 9.0}})",
       [](const GameData& d) { EXPECT_EQ(d.playerStats->KoraRating(), 8.f); }, 0},
      {"rating 0 reads 1", R"({"playerStats": {"KoraRating": 0.0}})",
       [](const GameData& d) { EXPECT_EQ(d.playerStats->KoraRating(), 1.f); }, 0},
      {"empty tier reads Bronze", R"({"playerStats": {"CurrentTier": ""}})",
       [](const GameData& d) { EXPECT_EQ(d.playerStats->CurrentTier(), "Bronze"); }, 0},
      {"null tier reads Bronze", R"({"playerStats": {"CurrentTier": "Gold", "CurrentTier": null}})",
       [](const GameData& d) { EXPECT_EQ(d.playerStats->CurrentTier(), "Bronze"); }, 0},
      {"tier not matching XP stays as read", R"({"playerStats": {"XP": 0, "CurrentTier": "Diamond"}})",
       [](const GameData& d) { EXPECT_EQ(d.playerStats->CurrentTier(), "Diamond"); }, 0},
      {"negative stats become 0", R"({"playerStats": {"TimePlayed": -4.5, "XP": -1, "TotalGames": -3}})",
       [](const GameData& d) {
         // All three are numbers of the right kind, merely below the range, hence no warnings.
         EXPECT_EQ(d.playerStats->TimePlayed(), 0.f);
         EXPECT_EQ(d.playerStats->XP(), 0);
         EXPECT_EQ(d.playerStats->TotalGames(), 0);
       },
       0},
      {"unknown keys and derived stats are ignored, missing keys keep defaults",
       R"({"totalCoins": 12, "futureKey": [1, 2], "playerStats": {"GamesLost": 50, "WinRatio": 0.9, "Other": 1}})",
       [](const GameData& d) {
         EXPECT_EQ(d.totalCoins, 12);
         EXPECT_TRUE(d.isFirstTime);
         // The 50 in the text is dropped; with no games and no wins the derived count is 0.
         EXPECT_EQ(d.playerStats->GamesLost(), 0);
         EXPECT_EQ(d.playerStats->KoraRating(), 3.5f);
       },
       0},
      {"null stats are refused and fresh stats kept", R"({"playerStats": null})",
       [](const GameData& d) {
         // The stats must exist before the next line reads through them.
         ASSERT_TRUE(d.playerStats);
         EXPECT_EQ(d.playerStats->TotalGames(), 0);
       },
       1},
      {"wrong types keep the new-record values",
       R"({"isFirstTime": 0, "totalCoins": "x", "sfxVolume": null, "playerSelectedName": 7, "allLevels": {},
           "playerStats": {"XP": "many", "KoraRating": true, "CurrentTier": 3}})",
       [](const GameData& d) {
         // The number 0 is not taken as false. The eight warnings are five for the top-level keys
         // and three for the stats.
         EXPECT_TRUE(d.isFirstTime);
         EXPECT_EQ(d.totalCoins, 0);
         EXPECT_EQ(d.sfxVolume, 0.f);
         EXPECT_FALSE(d.playerSelectedName);
         EXPECT_TRUE(d.allLevels.empty());
         EXPECT_EQ(d.playerStats->XP(), 0);
         EXPECT_EQ(d.playerStats->KoraRating(), 3.5f);
         EXPECT_EQ(d.playerStats->CurrentTier(), "Bronze");
       },
       8},
      {"a stats value that is not an object keeps new stats", R"({"playerStats": 5})",
       [](const GameData& d) { ASSERT_TRUE(d.playerStats); EXPECT_EQ(d.playerStats->KoraRating(), 3.5f); }, 1},
      {"huge integers are clamped into 32 bits",
       R"({"totalCoins": 99999999999, "totalDiamonds": -99999999999, "lastEnvSelected": 18446744073709551615,
           "lastCharacterSelected": 1e20, "playerStats": {"XP": 5000000000}})",
       [](const GameData& d) {
         // 99999999999 lies above 2147483647 and stops there. Five values in the text are too
         // large in size, which gives the five warnings.
         EXPECT_EQ(d.totalCoins, 2147483647);
         EXPECT_EQ(d.totalDiamonds, -2147483648);
         // 18446744073709551615 is 2^64 - 1; cut down to a signed 32-bit value it would turn into
         // -1, so it has to be compared before it is narrowed.
         EXPECT_EQ(d.lastEnvSelected, 2147483647);
         // 1e20 is written in floating form but is still a whole number, so it is clamped and not
         // refused.
         EXPECT_EQ(d.lastCharacterSelected, 2147483647);
         EXPECT_EQ(d.playerStats->XP(), 2147483647);
       },
       5},
      {"a fraction where a whole number belongs is refused", R"({"totalCoins": 2.5, "lastEnvSelected": 3.0})",
       [](const GameData& d) {
         // 2.5 is refused and the default stays, with the row's one warning; 3.0 has no fraction
         // and is accepted as 3.
         EXPECT_EQ(d.totalCoins, 0);
         EXPECT_EQ(d.lastEnvSelected, 3);
       },
       1},
      {"a float beyond 32 bits keeps the default", R"({"musicVolume": 1e39, "playerStats": {"TimePlayed": -1e300}})",
       [](const GameData& d) {
         // A float ends near 3.4e38. Both numbers fit a double, so they parse, and it is the
         // narrowing that must be refused. Unlike integers they are not clamped.
         EXPECT_EQ(d.musicVolume, 0.f);
         EXPECT_EQ(d.playerStats->TimePlayed(), 0.f);
       },
       2},
      {"bad level entries are skipped, the rest kept in order", R"({"allLevels": [3, "a", 1, null, 3]})",
       [](const GameData& d) { EXPECT_EQ(d.allLevels, (std::vector<std::int32_t>{3, 1, 3})); }, 2},
      {"integers are read as floats", R"({"sfxVolume": 1, "playerStats": {"KoraRating": 4}})",
       [](const GameData& d) {
         EXPECT_EQ(d.sfxVolume, 1.f);
         EXPECT_EQ(d.playerStats->KoraRating(), 4.f);
       },
       0},
      {"invalid UTF-8 in a name is replaced, the rest is read", "{\"playerSelectedName\": \"A\xff\", \"totalCoins\": 3}",
       [](const GameData& d) {
         // Only the bad byte is replaced. The key after the name is still read, so one damaged
         // letter does not cost the record.
         EXPECT_EQ(d.playerSelectedName, std::optional<std::string>("A\xEF\xBF\xBD"));
         EXPECT_EQ(d.totalCoins, 3);
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the warnings of earlier rows would add to this row's count.
    log->Clear();
    GameData d = Read(c.text);
    c.check(d);
    EXPECT_EQ(log->Count(LogType::Warning), c.warnings);
    EXPECT_EQ(log->Count(LogType::Error), 0);
  }
}

// One row: the text of an unreadable file, with or without a good backup beside it.
struct BadFileCase {
  const char* name;
  // Owns its text, as some rows are put together at run time from half a good file or from
  // repeated brackets.
  std::string text;
};

// Each bad text is tried twice, once alone and once with a good backup. The first must end in a
// new record and the second in the backup's, with the bad text kept aside both times.
TEST_F(SaveSystemTest, UnreadableFileIsMovedAsideAndTheBackupIsTried) {
  GameData saved = EveryFieldSet();
  const std::string good = SaveSystem::ToJsonText(saved);
  const std::vector<BadFileCase> cases = {
      {"empty file", ""},
      {"truncated file", good.substr(0, good.size() / 2)},
      {"top level not an object", "[1, 2, 3]"},
      {"a number JSON cannot hold", R"({"totalCoins": 1e400})"},
      // Copying or writing out such a value would recurse once per level, past the stack.
      {"nested half a million levels deep", R"({"x":)" + std::string(500000, '[') + std::string(500000, ']') + "}"},
  };
  for (bool withBackup : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withBackup ? " with backup" : " without backup"));
      // Removes what the last row left, above all its set-aside file, so that exactly one can be
      // expected below.
      for (auto& e : fs::directory_iterator(TempDir())) fs::remove_all(e.path());
      log->Clear();
      WriteFile(SavePath(), c.text);
      if (withBackup) WriteFile(BackupPath(), good);

      auto d = SaveSystem::LoadGameData();
      ASSERT_TRUE(d);
      // The backup carries 2147483647 coins and a new record 0, so this tells which of the two was
      // loaded.
      EXPECT_EQ(d->totalCoins, withBackup ? saved.totalCoins : 0);
      EXPECT_EQ(d->isFirstTime, !withBackup);
      // The bad file is kept untouched under a new name, and a good file stands again.
      auto aside = FilesStartingWith("GameData.json.corrupt-");
      // Stops the test on a wrong count, because the next line reads the first entry.
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(ReadFile(aside[0]), c.text);
      EXPECT_EQ(ReadFile(SavePath()), withBackup ? good : std::string(kDefaultFile));
      // One error with or without a backup: a backup that is merely absent is not an error of its
      // own.
      EXPECT_EQ(log->Count(LogType::Error), 1);
      ASSERT_FALSE(log->lines().empty());
      // The first line logged has to name the file that could not be read.
      EXPECT_NE(log->lines()[0].text.find(SavePath().string()), std::string::npos) << log->lines()[0].text;
    }
  }
}

// With both files bad, each is set aside under its own name and logged once, and the load ends
// with a new record written out.
TEST_F(SaveSystemTest, UnreadableBackupIsMovedAsideToo) {
  WriteFile(SavePath(), "{\"totalCoins\": ");
  WriteFile(BackupPath(), "not json");
  auto d = SaveSystem::LoadGameData();
  EXPECT_EQ(d->totalCoins, 0);
  EXPECT_EQ(FilesStartingWith("GameData.json.corrupt-").size(), 1u);
  EXPECT_EQ(FilesStartingWith("GameData.json.bak.corrupt-").size(), 1u);
  EXPECT_EQ(ReadFile(SavePath()), kDefaultFile);
  EXPECT_EQ(log->Count(LogType::Error), 2);
}

TEST_F(SaveSystemTest, EachSaveKeepsThePreviousFileAsBackup) {
  GameData d;
  d.totalCoins = 1;
  ASSERT_TRUE(SaveSystem::SaveGameData(d));
  const std::string first = ReadFile(SavePath());
  d.totalCoins = 2;
  ASSERT_TRUE(SaveSystem::SaveGameData(d));
  // The backup is the earlier file byte for byte, still holding 1 coin while the current file
  // holds 2.
  EXPECT_EQ(ReadFile(BackupPath()), first);
  EXPECT_NE(ReadFile(SavePath()).find("\"totalCoins\": 2,"), std::string::npos);
  // A finished save leaves no temporary file behind.
  EXPECT_FALSE(fs::exists(TempDir() / "GameData.json.tmp"));
}

TEST_F(SaveSystemTest, FailedWriteIsReportedAndKeepsTheOldFile) {
  GameData d;
  d.totalCoins = 10;
  ASSERT_TRUE(SaveSystem::SaveGameData(d));
  const std::string before = ReadFile(SavePath());
  // Something in the way of the temporary file makes every write fail, even for root.
  fs::create_directory(TempDir() / "GameData.json.tmp");
  d.totalCoins = 20;
  // Only what the failing save logs is to be counted.
  log->Clear();
  EXPECT_FALSE(SaveSystem::SaveGameData(d));
  EXPECT_EQ(ReadFile(SavePath()), before);
  // A failed save leaves the caller's record as it was, so the same values can be saved again
  // later.
  EXPECT_EQ(d.totalCoins, 20);
  ASSERT_EQ(log->Count(LogType::Error), 1);
  // The log must carry the system's reason. A directory stands where the temporary file should be
  // opened, which gives this text.
  EXPECT_NE(log->lines().back().text.find("Is a directory"), std::string::npos) << log->lines().back().text;
}

namespace {
// Root ignores folder permissions through its DAC-override capabilities: lowering them from the
// effective set for a while makes the folder's mode count (they come back from the permitted set).
class FolderPermissionsCount {
 public:
  // Reads the current capabilities and lowers a copy, leaving the saved set for the destructor. If
  // the read fails, nothing is changed.
  FolderPermissionsCount() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    // Zero stands for the calling thread.
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    // The sets are arrays of 32-bit words: the quotient picks the word and the remainder the bit.
    // CAP_DAC_OVERRIDE is 1, so it clears bit 1 of word 0.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      lowered[cap / 32].effective &= ~(1u << (cap % 32));
    active_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  // Restores the set only if lowering it succeeded, so later tests run with the rights the process
  // began with.
  ~FolderPermissionsCount() {
    if (active_) ::syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{};
  // Two entries, because version 3 of the interface splits each 64-bit set into two 32-bit halves.
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};
}  // namespace

TEST_F(SaveSystemTest, ReadOnlyFolderIsReportedAndKeepsTheOldFile) {
  // Made before the folder's mode is lowered and kept until the test ends; otherwise root could
  // still write and the save would succeed.
  FolderPermissionsCount permissionsCount;
  GameData d;
  ASSERT_TRUE(SaveSystem::SaveGameData(d));
  const std::string before = ReadFile(SavePath());
  ::chmod(TempDir().c_str(), 0500);
  d.totalCoins = 20;
  // A non-fatal check, so the line after it gives the folder its write permission back even when
  // this one fails.
  EXPECT_FALSE(SaveSystem::SaveGameData(d));
  ::chmod(TempDir().c_str(), 0700);
  EXPECT_EQ(ReadFile(SavePath()), before);
  // The log was not cleared, so the first save must have raised no error either.
  EXPECT_EQ(log->Count(LogType::Error), 1);
}

TEST_F(SaveSystemTest, KillDuringSavesLeavesAReadableFile) {
  // A torn temporary file from an earlier kill is ignored.
  GameData d;
  ASSERT_TRUE(SaveSystem::SaveGameData(d));
  WriteFile(TempDir() / "GameData.json.tmp", "{\"isFirstTi");
  EXPECT_TRUE(SaveSystem::LoadGameData()->isFirstTime);

  // The waits grow from 3 ms to 19 ms in steps of 4 ms, so the kills fall at different points of a
  // save.
  for (int round = 0; round < 5; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      GameData busy = EveryFieldSet();
      // The child never leaves this loop, so it cannot run on into the test's own checks; only the
      // kill ends it.
      for (std::int32_t i = 0;; ++i) {
        busy.totalCoins = i;
        // Lengths run from 0 to 49, so files of different size follow one another and a mix of an
        // old and a new one would not parse.
        busy.allLevels.assign(static_cast<size_t>(i % 50), i);
        SaveSystem::SaveGameData(busy);
      }
    }
    ::usleep(static_cast<useconds_t>(3000 + round * 4000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Parses the file directly. LoadGameData would set a torn file aside and take the backup,
    // which would hide the very damage looked for. The child has been waited for, so nothing
    // writes any more.
    auto read = SaveSystem::FromJsonText(ReadFile(SavePath()));
    ASSERT_TRUE(read.has_value()) << "round " << round;
  }
}

TEST_F(SaveSystemTest, InvalidUtf8IsRepairedWithoutMovingTheFile) {
  // The byte C3 opens a two-byte character, but a quotation mark follows it, so the name ends in
  // half a letter.
  const std::string text = "{\"playerSelectedName\": \"Pat\xc3\", \"totalCoins\": 40}";
  WriteFile(SavePath(), text);
  auto d = SaveSystem::LoadGameData();
  EXPECT_EQ(d->totalCoins, 40);
  EXPECT_EQ(d->playerSelectedName, std::optional<std::string>("Pat\xEF\xBF\xBD"));
  EXPECT_TRUE(FilesStartingWith("GameData.json.corrupt-").empty());
  // The repair happens in the record only; loading leaves the bytes on disk alone.
  EXPECT_EQ(ReadFile(SavePath()), text);
  EXPECT_EQ(log->Count(LogType::Warning), 1);
  // The next save writes the name as valid UTF-8.
  ASSERT_TRUE(SaveSystem::SaveGameData(*d));
  EXPECT_TRUE(SaveSystem::FromJsonText(ReadFile(SavePath())).has_value());
}

// A start-up cut short while it repaired a torn file (the file set aside, the backup not yet
// restored), or a folder holding only the backup: the backup is the record, and it survives
// the next saves until a newer good copy has replaced it.
TEST_F(SaveSystemTest, MissingFileBesideABackupIsRestoredFromIt) {
  GameData saved = EveryFieldSet();
  const std::string good = SaveSystem::ToJsonText(saved);
  for (bool tornAside : {false, true}) {
    SCOPED_TRACE(tornAside ? "torn file set aside" : "only the backup");
    // Starts each pass from an empty folder, so no save file exists and only the backup can supply
    // the record.
    for (auto& e : fs::directory_iterator(TempDir())) fs::remove_all(e.path());
    log->Clear();
    WriteFile(BackupPath(), good);
    if (tornAside) WriteFile(TempDir() / "GameData.json.corrupt-20260101T000000Z", "{\"tot");

    auto d = SaveSystem::LoadGameData();
    EXPECT_EQ(d->totalCoins, saved.totalCoins);
    EXPECT_EQ(ReadFile(SavePath()), good);
    // The backup is copied, not moved, so there are two good files after the restore.
    EXPECT_EQ(ReadFile(BackupPath()), good);
    EXPECT_GE(log->Count(LogType::Warning), 1) << "the restore is told";
    d->totalCoins = 5;
    ASSERT_TRUE(SaveSystem::SaveGameData(*d));
    // The second save pushes the first one, with 5 coins, into the backup. The wins were loaded
    // from the old backup and still read 5, which shows that no empty record slipped in between.
    ASSERT_TRUE(SaveSystem::SaveGameData(*d));
    EXPECT_EQ(SaveSystem::LoadGameData()->totalCoins, 5);
    EXPECT_EQ(SaveSystem::FromJsonText(ReadFile(BackupPath()))->playerStats->GamesWon(), 5) << "still a real record";
  }
}

// What stands in the data folder is outside input: a link or a special file must not be
// followed, read without end or waited on, and a bad current file never becomes the backup.
TEST_F(SaveSystemTest, PlantedFilesAreNeitherFollowedNorWaitedOn) {
  // A sibling of the test folder, so emptying that folder in the loop below leaves it alone.
  const fs::path outside = TempDir().parent_path() / (TempDir().filename().string() + "-outside");
  // A fatal check further down would skip the removal at the end, so anything left by such a run
  // is cleared first.
  fs::remove_all(outside);
  fs::create_directories(outside);
  WriteFile(outside / "victim", "untouched");

  // A temporary-file link pointing elsewhere: the save replaces the link, never writes through it.
  fs::create_symlink(outside / "victim", TempDir() / "GameData.json.tmp");
  GameData d;
  d.totalCoins = 9;
  ASSERT_TRUE(SaveSystem::SaveGameData(d));
  EXPECT_EQ(ReadFile(outside / "victim"), "untouched");
  // Renaming the link into place would also spare its target, but the save file itself would then
  // be a link.
  EXPECT_FALSE(fs::is_symlink(SavePath()));
  EXPECT_EQ((fs::status(SavePath()).permissions() & fs::perms::others_read), fs::perms::none);

  const std::string good = ReadFile(SavePath());
  struct Planted {
    const char* name;
    // Run inside the loop, since the folder is emptied first and would take the planted file with
    // it.
    std::function<void()> plant;
  };
  // Read blindly, /dev/zero never ends, and opening a FIFO for reading waits until someone opens
  // it to write. The last row holds 3 << 20, or 3145728, letters and is well-formed JSON, so only
  // its size can rule it out.
  const std::vector<Planted> cases = {
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", SavePath()); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0); }},
      {"a file far too large", [&] { WriteFile(SavePath(), "{\"a\": \"" + std::string(3 << 20, 'x') + "\"}"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all takes away a link itself and not what it points to.
    for (auto& e : fs::directory_iterator(TempDir())) fs::remove_all(e.path());
    WriteFile(BackupPath(), good);
    c.plant();
    log->Clear();
    auto loaded = SaveSystem::LoadGameData();
    EXPECT_EQ(loaded->totalCoins, 9) << "restored from the backup";
    // symlink_status looks at the entry itself; a plain status call would follow a link and judge
    // its target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath())));
    EXPECT_EQ(log->Count(LogType::Error), 1);
  }
  fs::remove_all(outside);
}

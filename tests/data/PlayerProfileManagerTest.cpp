/*
 * Covers the player's profile from its making to the save file. The manager builds a profile on
 * the record held by GameDataAccessor, shares that record's stats object, and copies the name into
 * the record when it saves. A finished match therefore changes the record's stats through the
 * profile, while a new name stays in the profile until a save. Most checks compare three places:
 * the profile, the record in memory, and GameData.json read back from disk.
 */
#include <fstream>
#include <sstream>

#include "data/GameDataAccessor.h"
#include "data/PlayerProfileManager.h"
#include "data/SaveSystem.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {

class PlayerProfileManagerTest : public RunTest {
 protected:
  // The accessor has to exist before a test asks for the manager, since the tests and the profile
  // both work on GameDataAccessor::gameData.
  void SetUp() override {
    RunTest::SetUp();
    SceneManager::CreateScene("Test");
    GameObject::Create("Accessor")->AddComponent<GameDataAccessor>();
  }
  // Parses the file afresh at each call, so the result shows what has reached the disk and not
  // what the record in memory holds.
  std::optional<GameData> Saved() {
    std::ifstream in(TempDir() / "GameData.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return SaveSystem::FromJsonText(s.str());
  }
};

// Instance() creates its own game object when there is none, unlike the accessor's lookup, which
// logs an error. The same pointer after the scene load shows that the object outlives its scene.
TEST_F(PlayerProfileManagerTest, MadeOnFirstUseOnceAndSurvivesLoads) {
  PlayerProfileManager* manager = PlayerProfileManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameObject()->name(), "PlayerProfileManager");
  EXPECT_EQ(PlayerProfileManager::Instance(), manager);
  // A second manager woken beside the live one goes.
  Ref<PlayerProfileManager> copy = GameObject::Create("Copy")->AddComponent<PlayerProfileManager>();
  SceneManager::Register("Other", [] { GameObject::Create("Thing"); });
  SceneManager::LoadSceneNow("Other");
  Step();
  EXPECT_FALSE(copy);
  EXPECT_EQ(PlayerProfileManager::Instance(), manager);
}

TEST_F(PlayerProfileManagerTest, LoadedProfileSharesTheRecordsStatsAndAFinishedMatchIsCreditedAndSaved) {
  auto record = GameDataAccessor::gameData;
  record->playerSelectedName = "Alex";
  // Chosen so that one match crosses a tier limit: 950 + 100 = 1050, past the 1000 where Silver
  // starts.
  record->playerStats->set_XP(950);
  PlayerProfileManager* manager = PlayerProfileManager::Instance();
  manager->LoadInitialProfile();
  PlayerProfile* profile = manager->CurrentPlayer();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->PlayerName, "Alex");
  EXPECT_EQ(profile->Stats(), record->playerStats) << "the very object of the record";
  // Cleared so that the count below covers just the save made by UpdatePlayerStats; a count of 1
  // means one match causes one save.
  log->Clear();
  manager->UpdatePlayerStats(false, 312.f, PlayerProfileManager::kMatchXP, PlayerProfileManager::kMatchOpponentRating);
  EXPECT_EQ(log->Count("Saving all players...   Alex"), 1);
  auto saved = Saved();
  ASSERT_TRUE(saved && saved->playerStats);
  EXPECT_EQ(saved->playerStats->XP(), 1050);
  EXPECT_EQ(saved->playerStats->CurrentTier(), "Silver");
  EXPECT_EQ(saved->playerStats->TotalGames(), 1);
  EXPECT_EQ(saved->playerStats->GamesWon(), 0);
  EXPECT_FLOAT_EQ(saved->playerStats->TimePlayed(), 312.f);
  // A loss against an equally rated opponent costs 0.05, from 3.5 down to 3.45.
  EXPECT_NEAR(saved->playerStats->KoraRating(), 3.45f, 1e-5f);
}

// A record may lack both stats and name. The profile then gets new stats of its own, and the save
// is the step that links them to the record; from then on both hold the same object.
TEST_F(PlayerProfileManagerTest, RecordWithoutStatsGetsFreshOnesAtTheNextSave) {
  auto record = GameDataAccessor::gameData;
  record->playerStats.reset();
  record->playerSelectedName.reset();
  PlayerProfileManager* manager = PlayerProfileManager::Instance();
  manager->LoadInitialProfile();
  ASSERT_NE(manager->CurrentPlayer()->Stats(), nullptr);
  EXPECT_EQ(record->playerStats, nullptr) << "not put into the record until a save";
  EXPECT_FALSE(manager->CurrentPlayer()->PlayerName.has_value());
  manager->SaveAllPlayers();
  EXPECT_EQ(record->playerStats, manager->CurrentPlayer()->Stats());
  auto saved = Saved();
  EXPECT_FALSE(saved->playerSelectedName.has_value()) << "a profile without a name is written back as null";
  EXPECT_EQ(saved->playerStats->KoraRating(), 3.5f);
}

// Creating a player saves at once, whereas UpdatePlayerName changes the profile alone. Until
// SaveAllPlayers runs, the record still says "Sam" while the profile says "Robin".
TEST_F(PlayerProfileManagerTest, RenamingStaysInMemoryUntilTheNextSave) {
  PlayerProfileManager* manager = PlayerProfileManager::Instance();
  PlayerProfile* created = manager->CreateNewPlayer(std::string("Sam"));
  EXPECT_EQ(GameDataAccessor::gameData->playerSelectedName, "Sam");
  EXPECT_EQ(Saved()->playerSelectedName, "Sam");
  manager->UpdatePlayerName(std::string("Robin"));
  EXPECT_EQ(created->PlayerName, "Robin");
  EXPECT_EQ(GameDataAccessor::gameData->playerSelectedName, "Sam");
  manager->SaveAllPlayers();
  EXPECT_EQ(Saved()->playerSelectedName, "Robin");
}

// No profile has been loaded or created here, so the call must return without touching the
// record's stats or failing on the absent profile.
TEST_F(PlayerProfileManagerTest, WithoutAProfileNothingIsCredited) {
  PlayerProfileManager* manager = PlayerProfileManager::Instance();
  manager->UpdatePlayerStats(true, 10.f, 100, 3.5f);
  EXPECT_EQ(GameDataAccessor::gameData->playerStats->TotalGames(), 0);
}

// Two profiles with the same name must still differ. The identifier has the usual 36-character
// UUID text form, in which the character at index 14 is the version digit, here 4 for a random
// one.
TEST_F(PlayerProfileManagerTest, EveryProfileGetsItsOwnIdentifier) {
  const PlayerProfile a(std::string("A")), b(std::string("A"));
  EXPECT_EQ(a.PlayerID().size(), 36u);
  EXPECT_EQ(a.PlayerID()[14], '4');
  EXPECT_NE(a.PlayerID(), b.PlayerID());
}

TEST_F(PlayerProfileManagerTest, OwnedCharacterAssetIsLoadedAtTheFirstFrame) {
  // Set before the first frame because that is when the manager reads it; the number becomes the
  // end of the asset path, so 2 asks for "PlayerInfo/Player_2".
  GameDataAccessor::gameData->lastCharacterSelected = 2;
  Resources::Register<PlayerInfo>("PlayerInfo/Player_2", [] {
    auto info = std::make_shared<PlayerInfo>();
    info->playerName = "Third";
    return info;
  });
  PlayerProfileManager* manager = PlayerProfileManager::Instance();
  Step();
  ASSERT_NE(manager->CurrentPlayerInfo, nullptr);
  EXPECT_EQ(manager->CurrentPlayerInfo->playerName, "Third");
  // A later character choice does not reload it.
  GameDataAccessor::gameData->lastCharacterSelected = 7;
  Step(3);
  EXPECT_EQ(manager->CurrentPlayerInfo->playerName, "Third");
}

// An index without an asset is not fatal: the info stays null and a warning is logged, so users of
// CurrentPlayerInfo must be ready for null.
TEST_F(PlayerProfileManagerTest, MissingCharacterAssetLeavesTheInfoEmpty) {
  GameDataAccessor::gameData->lastCharacterSelected = 99;
  PlayerProfileManager* manager = PlayerProfileManager::Instance();
  Step();
  EXPECT_EQ(manager->CurrentPlayerInfo, nullptr);
  EXPECT_GE(log->Count(LogType::Warning), 1);
}

}  // namespace

namespace {

// Loads the real assets for indices 0 to 4. A missing model or portrait reference would show up
// here as a null pointer, before a scene tries to use it.
TEST_F(PlayerProfileManagerTest, ShippedCharacterAssetsNameTheirModelAndPortrait) {
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    auto info = Resources::Load<PlayerInfo>("PlayerInfo/Player_" + std::to_string(i));
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->playerName.empty());
    EXPECT_NE(info->playerObject, nullptr);
    EXPECT_NE(info->playerAvatar, nullptr);
  }
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

}  // namespace

namespace {

using PlayerProfileStartupTest = RunTest;

TEST_F(PlayerProfileStartupTest, StartupSceneBuildsTheProfileOnTheLoadedRecord) {
  SceneManager::LoadSceneNow("Startup");
  ASSERT_TRUE(GameDataAccessor::gameData);
  PlayerProfileManager* manager = PlayerProfileManager::Instance();
  ASSERT_NE(manager->CurrentPlayer(), nullptr);
  // Pointer equality matters more than equal values: with a separate copy, match results would be
  // credited to an object that the record does not hold.
  EXPECT_EQ(manager->CurrentPlayer()->Stats(), GameDataAccessor::gameData->playerStats);
  // Crediting a match then reaches the file.
  manager->UpdatePlayerStats(true, 200.f, PlayerProfileManager::kMatchXP, PlayerProfileManager::kMatchOpponentRating);
  std::ifstream in(TempDir() / "GameData.json", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  auto saved = SaveSystem::FromJsonText(s.str());
  ASSERT_TRUE(saved && saved->playerStats);
  EXPECT_EQ(saved->playerStats->GamesWon(), 1);
  EXPECT_EQ(saved->playerStats->XP(), 100);
}

}  // namespace

/*
 * Follows the saved game record from loading to writing back: the accessor component puts one
 * shared record in a static pointer, the game changes it in memory, and shutdown writes it to
 * GameData.json. The tests read that file directly, so they can tell a change held in memory from
 * one on disk. They also cover what becomes of further accessors, which depends on whether
 * Instance() was called before they woke.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/Content.h"
#include "data/GameDataAccessor.h"
#include "data/SaveSystem.h"
#include "tests/support/TestRun.h"

using namespace engine;
namespace fs = std::filesystem;
using testing_support::RunTest;

namespace {
class GameDataAccessorTest : public RunTest {
 protected:
  std::string SavedText() {
    std::ifstream in(TempDir() / "GameData.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  GameDataAccessor* MakeAccessor(const char* name = "Accessor") {
    return GameObject::Create(name)->AddComponent<GameDataAccessor>();
  }
};
}  // namespace

TEST_F(GameDataAccessorTest, StartupSceneLoadsTheRecordAndQuitWritesUnsavedChanges) {
  SceneManager::LoadSceneNow(content::kStartupScene);
  ASSERT_TRUE(GameDataAccessor::gameData);
  EXPECT_TRUE(fs::exists(TempDir() / "GameData.json"));
  GameDataAccessor::gameData->totalCoins = 77;
  Step(3);
  // Three frames have passed with 77 coins in memory, yet the file still holds 0: changing the
  // record does not save it. The 77 is found on disk after Loop::Shutdown.
  EXPECT_EQ(SaveSystem::FromJsonText(SavedText())->totalCoins, 0);
  // The accessor survives scene loads.
  SceneManager::Register("Other", [] { GameObject::Create("Thing"); });
  SceneManager::LoadSceneNow("Other");
  ASSERT_NE(SingletonNonDestructive<GameDataAccessor>::Instance(), nullptr);
  Loop::Shutdown();
  EXPECT_EQ(SaveSystem::FromJsonText(SavedText())->totalCoins, 77);
}

TEST_F(GameDataAccessorTest, ASecondAccessorLoadsNothingAndACopyAfterTheLookupGoes) {
  SceneManager::CreateScene("Test");
  Ref<GameDataAccessor> first = MakeAccessor("First");
  auto record = GameDataAccessor::gameData;
  // This amount is set in memory without a save, so an accessor that loaded the file again would
  // be noticed by the lost 5.
  record->totalCoins = 5;
  // Woken before any lookup: stays, and loads nothing over the held record.
  Ref<GameDataAccessor> early = MakeAccessor("Early");
  EXPECT_EQ(GameDataAccessor::gameData, record);
  // This lookup settles on the first accessor, and its place between the two creations matters: it
  // is what makes the later one a surplus copy.
  EXPECT_EQ(GameDataAccessor::Instance(), first.get());
  // Woken after the lookup: removes itself at the frame's end.
  Ref<GameDataAccessor> late = MakeAccessor("Late");
  Step();
  EXPECT_TRUE(first);
  EXPECT_TRUE(early);
  EXPECT_FALSE(late);
  EXPECT_EQ(GameDataAccessor::gameData, record);
  EXPECT_EQ(GameDataAccessor::gameData->totalCoins, 5);
}

TEST_F(GameDataAccessorTest, MissingInstanceIsLoggedAndYieldsNone) {
  SceneManager::CreateScene("Empty");
  EXPECT_EQ(SingletonNonDestructive<GameDataAccessor>::Instance(), nullptr);
  EXPECT_TRUE(log->Has(LogType::Error, "Instance for GameDataAccessor not found!"));
}

#include "engine/anim/Avatar.h"
#include "data/RuntimeVariables.h"
#include "engine/core/World.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
class RuntimeVariablesTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    SceneManager::Register("Holder", [] { GameObject::Create("Holder")->AddComponent<RuntimeVariables>(); });
    SceneManager::Register("GamePlay", [] { GameObject::Create("Ground"); });
    // Registered as a recipe: the object with its MatchHud is made when the template is used,
    // which lets one test create the HUD more than once.
    Resources::RegisterTemplate("TestHUD", [] {
      auto* go = GameObject::Create("HUD");
      go->AddComponent<MatchHud>();
      return go;
    });
  }
};
}  // namespace

TEST_F(RuntimeVariablesTest, ASecondHolderGoesAndTheFirstKeepsItsValues) {
  SceneManager::LoadSceneNow("Holder");
  Ref<RuntimeVariables> first = RuntimeVariables::Instance();
  ASSERT_TRUE(first);
  first->playerScore = 6;
  first->currentServer = PlayerType::AI;
  // Loading the scene again creates a second holder next to the surviving one; the frame that
  // follows gives its removal time to finish before the holders are counted.
  SceneManager::LoadSceneNow("Holder");
  Step();
  EXPECT_EQ(RuntimeVariables::Instance(), first.get());
  EXPECT_EQ(first->playerScore, 6);
  int holders = 0;
  World::Get().ForEachObject([&](GameObject* go) { holders += go->GetComponent<RuntimeVariables>() ? 1 : 0; });
  EXPECT_EQ(holders, 1);
}

TEST_F(RuntimeVariablesTest, FirstFrameLoadsTheSettingsAndGameTimeCountsScaledTime) {
  SceneManager::LoadSceneNow("Holder");
  RuntimeVariables* vars = RuntimeVariables::Instance();
  Step(64);
  ASSERT_TRUE(vars->globalSettings);
  EXPECT_EQ(vars->globalSettings->currentPlatform, PlatformType::PC);
  ASSERT_TRUE(vars->meshWithAvatar);
  // 64 frames make one second, so a frame lasts 1/64 s and the very first one counts too. The 32
  // frames after the scene load add 0.5, and at time scale 0 another 32 add nothing.
  EXPECT_FLOAT_EQ(vars->gameTime, 1.f);
  SceneManager::LoadSceneNow("GamePlay");
  Step(32);
  EXPECT_FLOAT_EQ(vars->gameTime, 1.5f);
  Time::set_timeScale(0.f);
  Step(32);
  EXPECT_FLOAT_EQ(vars->gameTime, 1.5f);
  Time::set_timeScale(1.f);
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

// The HUD belongs to the scene and the holder does not, so after a reload the holder's reference
// reads as empty. Code that runs after a scene load has to call InstantiateHUD again before
// switching the HUD on or off.
TEST_F(RuntimeVariablesTest, HudIsGoneAfterItsSceneReloadsAndResetKeepsTheServer) {
  SceneManager::LoadSceneNow("Holder");
  RuntimeVariables* vars = RuntimeVariables::Instance();
  vars->InstantiateHUD();
  EXPECT_TRUE(log->Has(LogType::Error, "HUD UI is not assigned!"));

  vars->hudUIPrefab = Resources::Load<Template>("TestHUD");
  SceneManager::LoadSceneNow("GamePlay");
  vars->InstantiateHUD();
  ASSERT_TRUE(vars->hudUI);
  vars->EnableDisableUI(false);
  EXPECT_FALSE(vars->hudUI->gameObject()->activeSelf());
  SceneManager::LoadSceneNow("GamePlay");
  EXPECT_FALSE(vars->hudUI);
  vars->EnableDisableUI(true);
  EXPECT_TRUE(log->Has(LogType::Error, "HUD UI is not instantiated!"));

  vars->InstantiateHUD();
  vars->playerScore = 3;
  vars->aiScore = 9;
  vars->isMatchStarted = true;
  vars->currentServer = PlayerType::AI;
  // Clears the scores, the started flag and the HUD, but leaves the server chosen for the match in
  // place.
  vars->ResetGameStatus();
  EXPECT_FALSE(vars->hudUI);
  EXPECT_EQ(vars->playerScore, 0);
  EXPECT_EQ(vars->aiScore, 0);
  EXPECT_FALSE(vars->isMatchStarted);
  EXPECT_EQ(vars->currentServer, PlayerType::AI);
}

TEST_F(RuntimeVariablesTest, CharacterLookupsAndNameDrawAreBoundsChecked) {
  SceneManager::LoadSceneNow("Holder");
  RuntimeVariables* vars = RuntimeVariables::Instance();
  EXPECT_EQ(vars->BodyMesh(0), nullptr);  // nothing loaded before the first frame
  auto asset = std::make_shared<MeshWithAvatar>();
  auto avatar = std::make_shared<Avatar>();
  asset->playerAvatarAndMeshList.push_back({avatar, Resources::Load<Template>("TestHUD")});
  vars->meshWithAvatar = asset;
  EXPECT_EQ(vars->GetSelectedAvatar(0), avatar);
  EXPECT_NE(vars->BodyMesh(0), nullptr);
  // Starts the error count at zero, since the lookup made before anything was loaded may have
  // logged too.
  log->Clear();
  // The list has one entry, so 0 is the sole valid index and 1 is the first past the end. Three
  // bad indices through two lookups give the 6 errors expected below.
  for (int bad : {-1, 1, 1000}) {
    EXPECT_EQ(vars->GetSelectedAvatar(bad), nullptr);
    EXPECT_EQ(vars->BodyMesh(bad), nullptr);
  }
  EXPECT_EQ(log->Count(LogType::Error), 6);

  // The list of names is still empty, so the draw returns an empty name and logs the seventh error
  // instead of indexing into nothing.
  EXPECT_EQ(vars->GetRandomName(), "");
  EXPECT_EQ(log->Count(LogType::Error), 7);
  vars->randomNames = {"Ace", "Blaze", "Dash"};
  // The draw is random, so it is repeated 50 times to make an index outside the three names likely
  // to show. Each result must also be the one stored in aiNameSelected.
  for (int i = 0; i < 50; ++i) {
    const std::string name = vars->GetRandomName();
    EXPECT_TRUE(name == "Ace" || name == "Blaze" || name == "Dash") << name;
    EXPECT_EQ(vars->aiNameSelected, name);
  }
}

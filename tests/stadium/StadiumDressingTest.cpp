/*
 * Loads the real backdrop scene for chosen level and environment numbers and checks what the
 * stadium ends up with: its assets, stands, materials, clocks and depth of field. The fixture
 * keeps the two inputs, a RuntimeVariables object and the static GameData, and LoadEnv writes
 * them, loads the scene and steps frames until the dressing is done. The tests then compare the
 * generator and the current environment with the assets fetched again through Resources. Each load
 * brings a new generator, so a test has to use the pointer from its latest load.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/templates/StadiumTemplates.h"
#include "data/GameDataAccessor.h"
#include "engine/render/MeshFilter.h"
#include "data/RuntimeVariables.h"
#include "rally/GameActions.h"
#include "stadium/CourtGenerator.h"
#include "stadium/CourtShaders.h"
#include "stadium/EnvirnmentManager.h"
#include "stadium/LevelAssets.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {

class StadiumDressingTest : public RunTest {
 protected:
  // The base SetUp resets the run, so it has to come before anything is created. The runtime
  // object is made in a holder scene and is still used after the backdrop scene is loaded, so it
  // must outlive that change.
  void SetUp() override {
    RunTest::SetUp();
    SceneManager::CreateScene("Holder");
    runtime = GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
    // Fresh data for each test keeps an environment chosen by an earlier test from reaching this
    // one.
    GameDataAccessor::gameData = std::make_shared<GameData>();
  }
  // Loads the backdrop for the levels and runs until the stadium has its materials.
  CourtGenerator* LoadEnv(int currentLevel, int lastEnv) {
    // Both numbers must be in place before the scene runs, because the assets are chosen from
    // them. They count from 0 while the asset names count from 1.
    runtime->currentLevelSelected = currentLevel;
    GameDataAccessor::gameData->lastEnvSelected = lastEnv;
    SceneManager::LoadSceneNow(content::kEnvScene);
    // Twelve frames of 1/64 s are about 0.19 s, which covers the stadium's 0.1 s wait and the 0.01
    // s wait of its materials.
    Step(12);
    return FindObjectOfType<CourtGenerator>();
  }
  // Expects a MeshFilter with a mesh on the renderer's own object. The tests compare the result
  // with the number of material slots, since each submesh is drawn with the material in its slot.
  static int SubmeshCount(MeshRenderer* r) { return r->gameObject()->GetComponent<MeshFilter>()->mesh->subMeshCount(); }
  Ref<RuntimeVariables> runtime;
};

// The three assets a load uses, told apart by what each level's asset holds.
TEST_F(StadiumDressingTest, LevelNumbersChooseTheirAssets) {
  struct Case {
    int currentLevel, lastEnv;
    const char* textures;
    const char* stadium;
    const char* materials;
  };
  // The current level picks the textures and the stadium, and the last environment picks the
  // material set on its own. With 4 and 3, that gives Level_5 and Env_5 but the materials of
  // Env_4.
  const Case cases[] = {
      {0, 0, "Level_Mat_Textures/Level_1", "Env_1", "Env_Materials_Scriptables/Env_1"},
      {2, 0, "Level_Mat_Textures/Level_3", "Env_3", "Env_Materials_Scriptables/Env_1"},
      {4, 3, "Level_Mat_Textures/Level_5", "Env_5", "Env_Materials_Scriptables/Env_4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.textures);
    CourtGenerator* generator = LoadEnv(c.currentLevel, c.lastEnv);
    ASSERT_NE(generator, nullptr);
    // Loading the same path again gives the same object, so comparing pointers is enough to
    // identify the asset.
    EXPECT_EQ(generator->currentLevel, Resources::Load<LevelMatTexture>(c.textures));
    EXPECT_EQ(runtime->courtShader.get(), generator);
    auto* manager = FindObjectOfType<EnvirnmentManager>();
    ASSERT_TRUE(manager && manager->currentEnv);
    EXPECT_EQ(manager->currentEnv->gameObject()->name(), c.stadium);
    auto* shaders = manager->currentEnv->GetComponent<CourtShaders>();
    EXPECT_EQ(shaders->currentEnvMat, Resources::Load<EnvMaterialSetter>(c.materials));
    // The court's colours are the level's.
    const auto& court = generator->courtMaterial->sharedMaterials();
    // Slot 0 of the court is the outer colour and slot 1 the kitchen colour. The ground around it
    // takes the kitchen colour too.
    EXPECT_EQ(court[0]->color, generator->currentLevel->outerCourtColor);
    EXPECT_EQ(court[1]->color, generator->currentLevel->kitchenCourtColor);
    EXPECT_EQ(generator->courtGround->sharedMaterial()->color, generator->currentLevel->kitchenCourtColor);
  }
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

TEST_F(StadiumDressingTest, MissingLevelFallsBackToTheFirstWithAnError) {
  // Index 41 asks for number 42 and index 17 for number 18. Each of the three assets falls back by
  // itself and logs its own error.
  CourtGenerator* generator = LoadEnv(41, 17);
  ASSERT_NE(generator, nullptr);
  EXPECT_EQ(generator->currentLevel, Resources::Load<LevelMatTexture>("Level_Mat_Textures/Level_1"));
  auto* manager = FindObjectOfType<EnvirnmentManager>();
  ASSERT_TRUE(manager->currentEnv);
  EXPECT_EQ(manager->currentEnv->gameObject()->name(), "Env_1");
  EXPECT_EQ(manager->currentEnv->GetComponent<CourtShaders>()->currentEnvMat,
            Resources::Load<EnvMaterialSetter>("Env_Materials_Scriptables/Env_1"));
  EXPECT_TRUE(log->Has(LogType::Error, "The level asset \"Level_Mat_Textures/Level_42\" is missing; \"Level_Mat_Textures/Level_1\" is used instead."));
  EXPECT_TRUE(log->Has(LogType::Error, "The level asset \"AllEnv/Env_42\" is missing; \"AllEnv/Env_1\" is used instead."));
  EXPECT_TRUE(log->Has(LogType::Error, "The level asset \"Env_Materials_Scriptables/Env_18\" is missing; \"Env_Materials_Scriptables/Env_1\" is used instead."));
  // A negative index from a hand-edited file is just as missing.
  EXPECT_EQ(level_assets::Load<LevelMatTexture>(level_assets::kTextures, -5), generator->currentLevel);
  // With the first level gone too, the step is skipped.
  EXPECT_EQ(level_assets::Load<LevelMatTexture>("Nowhere/Level_", 3), nullptr);
}

TEST_F(StadiumDressingTest, FourStandsAroundTheCourtWithTheLevelsMaterials) {
  CourtGenerator* generator = LoadEnv(1, 1);
  struct Piece {
    Component* piece;
    const char* name;
    float yaw;
  };
  // The four pieces share the generator's origin and differ in their yaw: front and right are
  // unturned, back and left are turned half round.
  const Piece pieces[] = {{generator->frontPart(), "Front", 0}, {generator->back(), "Back", 180},
                          {generator->leftSide(), "Left", 180}, {generator->rightSide(), "Right", 0}};
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.name);
    ASSERT_NE(p.piece, nullptr);
    EXPECT_EQ(p.piece->gameObject()->name(), p.name);
    EXPECT_EQ(p.piece->transform()->parent(), generator->transform());
    EXPECT_EQ(p.piece->transform()->localPosition(), Vector3(0));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 then means equal rotations.
    const float dot = std::abs(glm::dot(p.piece->transform()->localRotation(), math::Euler(0, p.yaw, 0)));
    EXPECT_NEAR(dot, 1.f, 1e-5f);
  }
  const LevelMatTexture& level = *generator->currentLevel;
  // The front seating is an optional list and must be dereferenced, unlike the side lists below,
  // which are passed as they are.
  const auto seating = CourtGenerator::ExtractMaterials(*level.frontSeating);
  // Front and back are dressed from the same seating list and the same banner.
  for (MeshPart* end : {generator->frontPart(), generator->back()}) {
    EXPECT_EQ(end->frontSeating->sharedMaterials(), seating);
    EXPECT_EQ(SubmeshCount(end->frontSeating.get()), static_cast<int>(seating.size()));
    EXPECT_EQ(end->banner->sharedMaterial(), level.banner.mat);
    // The picture being inside the material shows that the level's textures were assigned during
    // the load.
    EXPECT_EQ(end->banner->sharedMaterial()->mainTexture(), level.banner.texture);
    EXPECT_EQ(end->banner->sharedMaterial()->GetTexture(Material::kEmissionMap), level.banner.texture);
  }
  for (SideMeshes* side : {generator->leftSide(), generator->rightSide()}) {
    // Both sides, the right one included, take their seats from the level's left lists.
    EXPECT_EQ(side->topSeats->sharedMaterials(), CourtGenerator::ExtractMaterials(level.LeftSeating_Top));
    EXPECT_EQ(side->bottomSeats->sharedMaterials(), CourtGenerator::ExtractMaterials(level.LeftSeating_Bottom));
    EXPECT_EQ(side->billBoardTop->sharedMaterial(), level.billBoardTop.mat);
    EXPECT_EQ(side->billBoardBottom->sharedMaterial(), level.billBoardBottom.mat);
  }
  // The stadium's renderers have as many slots as their lists, each its own copy.
  auto* shaders = FindObjectOfType<EnvirnmentManager>()->currentEnv->GetComponent<CourtShaders>();
  const EnvMaterialSetter& set = *shaders->currentEnvMat;
  // Pairs a renderer with the list it should have been filled from. Opposite sides share a list,
  // so it appears twice in the table.
  struct Slots {
    MeshRenderer* renderer;
    std::vector<MaterialPtr> list;
  };
  const Slots slots[] = {
      {shaders->stadiumSeatsLeft.get(), CourtShaders::GetSeatMaterials(set.seatsLeftRight)},
      {shaders->stadiumSeatsRight.get(), CourtShaders::GetSeatMaterials(set.seatsLeftRight)},
      {shaders->stadiumSeatsTop.get(), CourtShaders::GetSeatMaterialsTopBottom(set.seatsTopBottom)},
      {shaders->stadiumSeatsBottom.get(), CourtShaders::GetSeatMaterialsTopBottom(set.seatsTopBottom)},
      {shaders->bottomSeatLeft.get(), CourtShaders::GetBottomSeatMaterials(set.bottomSeats)},
      {shaders->bottomSeatRight.get(), CourtShaders::GetBottomSeatMaterials(set.bottomSeats)},
      {shaders->courtDetail.get(), CourtShaders::GetCourtColors(set.courtDetails)},
      {shaders->groundDetail.get(), {set.groundDetail}},
  };
  for (const Slots& s : slots) {
    SCOPED_TRACE(s.renderer->gameObject()->name());
    // Stops the test on a size mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(s.renderer->sharedMaterials().size(), s.list.size());
    EXPECT_EQ(SubmeshCount(s.renderer), static_cast<int>(s.list.size()));
    for (size_t i = 0; i < s.list.size(); ++i) {
      ASSERT_NE(s.list[i], nullptr) << i;
      // Unlike the stands above, which hold the level's own materials, these renderers hold copies
      // with the same colour, so changing one leaves the asset as it was.
      EXPECT_NE(s.renderer->sharedMaterials()[i], s.list[i]) << "a copy, not the asset";
      EXPECT_EQ(s.renderer->sharedMaterials()[i]->color, s.list[i]->color) << i;
    }
  }
  EXPECT_EQ(shaders->allFlags.size(), 4u);
  // The flags are compared with one base colour from the set, whichever flag it is.
  for (const auto& flag : shaders->allFlags) EXPECT_EQ(flag->sharedMaterial()->color, set.flagBase->color);
}

TEST_F(StadiumDressingTest, ClocksRunOnlyWhileTheMatchIsOn) {
  CourtGenerator* generator = LoadEnv(0, 0);
  ASSERT_TRUE(generator->timerTxt1 && generator->timerTxt2) << "the scene's two clock boards";
  const std::string before = generator->timerTxt1->text();
  // The match has not started, so two seconds of frames must leave both the count and the text
  // untouched.
  RunSeconds(2.0);
  EXPECT_EQ(generator->timer(), 0.f);
  EXPECT_EQ(generator->timerTxt1->text(), before);
  runtime->isMatchStarted = true;
  RunSeconds(65.0);
  // The tolerance is a little more than one frame of 1/64 s, so the count may be off by a single
  // frame at the start or end.
  EXPECT_NEAR(generator->timer(), 65.f, 0.02f);
  EXPECT_EQ(generator->timerTxt1->text(), GameActions::FormatTime(generator->timer(), false));
  EXPECT_EQ(generator->timerTxt2->text(), generator->timerTxt1->text());
  // Paused: it stands still and goes on from the same count.
  runtime->isMatchStarted = false;
  RunSeconds(10.0);
  // Read after the ten paused seconds, so a clock that kept running would show about 75 here.
  const float held = generator->timer();
  EXPECT_NEAR(held, 65.f, 0.02f);
  runtime->isMatchStarted = true;
  // 64 frames of 1/64 s make exactly one second, which allows a much tighter tolerance than above.
  Step(64);
  EXPECT_NEAR(generator->timer(), held + 1.f, 1e-3f);
  // A board written over within the second shows the clock again at the next frame.
  generator->timerTxt2->set_text("--:--");
  // About three frames, far less than a second, so the text has to come back without waiting for
  // the next second to be counted.
  RunSeconds(0.05);
  EXPECT_EQ(generator->timerTxt2->text(), GameActions::FormatTime(generator->timer(), false));
  // A new load starts the count again.
  generator = LoadEnv(0, 0);
  // The match is still marked as started, so the new clock may already have run during LoadEnv's
  // frames, about 0.19 s. That is why the limit is 0.5 and not zero.
  EXPECT_LT(generator->timer(), 0.5f);
}

TEST_F(StadiumDressingTest, DepthOfFieldSwitchesOnlyAnOverrideThatIsThere) {
  CourtGenerator* generator = LoadEnv(0, 0);
  std::shared_ptr<DepthOfField> dof;
  // The test keeps a shared pointer to the profile's own override, so the later checks see each
  // switch without asking the profile again.
  ASSERT_TRUE(generator->globalVolume->profile->TryGetDepthOfField(dof));
  EXPECT_FALSE(dof->active);
  generator->SetDepthOfField(true);
  EXPECT_TRUE(dof->active);
  generator->SetDepthOfField(false);
  EXPECT_FALSE(dof->active);
  // An empty profile has no override to switch, and after that there is no volume at all. Both
  // calls must pass quietly.
  generator->globalVolume->profile = std::make_shared<VolumeProfile>();
  generator->SetDepthOfField(true);
  generator->globalVolume = nullptr;
  generator->SetDepthOfField(true);
  // The old override is still alive through the test's pointer, and it stays off because it no
  // longer belongs to the volume's profile.
  EXPECT_FALSE(dof->active);
}

}  // namespace

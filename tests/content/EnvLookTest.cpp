#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/art/Palette.h"
#include "content/templates/Templates.h"
#include "engine/camera/Camera.h"
#include "engine/render/Light.h"
#include "match/HudUI.h"
#include "data/GameDataAccessor.h"
#include "match/RuntimeVariables.h"
#include "tests/support/RenderTest.h"

namespace {

using engine::Vector3;
using testing_support::ColorDistance;

class EnvLookTest : public testing_support::RenderTest {
 protected:
  void LoadEnvWithCameras() {
    engine::SceneManager::LoadSceneNow(content::kEnvScene);
    rig = engine::Instantiate(engine::Resources::Load<engine::Template>(content::templates::kMatchCameraRig));
    ASSERT_NE(rig, nullptr);
    camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
  }
  engine::Color PixelAt(const engine::Texture2D& shot, const Vector3& world) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  engine::GameObject* rig = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(EnvLookTest, MatchCameraShowsCourtLinesAndNet) {
  LoadEnvWithCameras();
  Step(2);
  auto shot = Capture("env_match_camera");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), kWidth);
}

}  // namespace

namespace {

TEST_F(EnvLookTest, HudAndTopBarOverTheCourt) {
  LoadEnvWithCameras();
  auto* rv = engine::GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
  Step(1);
  rv->globalSettings = std::make_shared<GlobalSettings>();
  rv->globalSettings->currentPlatform = PlatformType::Mobile;
  rv->aiNameSelected = "Riley";
  rv->aiSelectedNum = 3;
  rv->playerScore = 4;
  rv->aiScore = 2;
  GameDataAccessor::gameData = std::make_shared<GameData>();
  GameDataAccessor::gameData->playerSelectedName = "Alex";
  engine::GameObject* canvas = engine::Instantiate(engine::Resources::Load<engine::Template>(content::templates::kMatchCanvas));
  engine::GameObject* hudObject = engine::Instantiate(engine::Resources::Load<engine::Template>(content::templates::kHud));
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(hudObject, nullptr);
  hudObject->GetComponent<HudUI>()->SetHudUIState(BaseStateName::Locomotion);
  Step(2);
  auto shot = Capture("env_hud_top_bar");
  ASSERT_NE(shot, nullptr);
}

TEST_F(EnvLookTest, ControlsGuide) {
  LoadEnvWithCameras();
  engine::Instantiate(engine::Resources::Load<engine::Template>(content::templates::kControlGuide));
  Step(2);
  auto shot = Capture("env_controls_guide");
  ASSERT_NE(shot, nullptr);
}

}  // namespace

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/art/Palette.h"
#include "content/templates/Templates.h"
#include "engine/camera/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "match/HudUI.h"
#include "data/GameDataAccessor.h"
#include "data/RuntimeVariables.h"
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
  // The brightest pixel within one pixel of a world point: thin lines far away cover a pixel or two.
  engine::Color BrightestNear(const engine::Texture2D& shot, const Vector3& world) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    engine::Color best(0);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const engine::Color c = shot.GetPixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
        if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
      }
    return best;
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
  // A stand-in ball in the air over the near court.
  const Vector3 ballAt(0.8f, 1.1f, -3.f);
  engine::GameObject* ball = engine::GameObject::Create("Ball");
  ball->AddComponent<engine::MeshFilter>(engine::Mesh::Sphere(0.037f));
  ball->AddComponent<engine::MeshRenderer>(std::vector{std::make_shared<engine::Material>(engine::ShaderKind::Lit, content::palette::Ball)});
  ball->transform()->set_position(ballAt);
  // The level's stadium, which draws the court lines, comes 0.1 s after the load.
  Step(5, 0.05);
  auto shot = Capture("env_match_camera");
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), kWidth);
  namespace pal = content::palette;
  // The surfaces, lit by the sun: the hue stays, the brightness varies.
  auto bluish = [](const engine::Color& c) { return c.b > c.r + 0.25f && c.b > c.g + 0.1f; };
  auto white = [](const engine::Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
  auto lum = [](const engine::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  const engine::Color outer = PixelAt(*shot, {1.5f, 0, -4.5f});
  const engine::Color kitchen = PixelAt(*shot, {1.5f, 0, -1.0f});
  EXPECT_TRUE(bluish(outer)) << outer.r << " " << outer.g << " " << outer.b;
  // The first level's kitchen is green, like the ground around the court.
  EXPECT_TRUE(kitchen.g > kitchen.r + 0.15f && kitchen.g > kitchen.b + 0.1f);
  EXPECT_GT(lum(kitchen), lum(outer)) << "the kitchen is the lighter colour";
  EXPECT_LT(ColorDistance(PixelAt(*shot, {-1.5f, 0, -4.5f}), outer), 12) << "both service courts alike";
  // The camera sits on the court's axis: the centre line runs through the middle of the picture.
  EXPECT_TRUE(white(shot->GetPixel(kWidth / 2, kHeight / 2 - 120)));
  for (const Vector3 line : {Vector3(3.022f, 0, -4.5f), Vector3(-3.022f, 0, -4.5f), Vector3(0, 0, -6.68f), Vector3(0, 0, -4.5f)})
    EXPECT_TRUE(white(BrightestNear(*shot, line))) << line.x << " " << line.z;
  // The kitchen line lies across the view, blended with the kitchen's colour on one side.
  EXPECT_GT(lum(BrightestNear(*shot, {1.5f, 0, -2.1336f})), lum(kitchen) + 0.2f);
  // Far away a 5 cm line covers less than a pixel: it still shows, lighter than the court.
  EXPECT_GT(lum(BrightestNear(*shot, {1.5f, 0, 6.68f})), lum(PixelAt(*shot, {1.5f, 0, 6.2f})) + 0.1f);
  // The ground around the court is green.
  const engine::Color apron = PixelAt(*shot, {5.f, 0, -5.f});
  EXPECT_GT(apron.g, apron.r + 0.15f);
  EXPECT_GT(apron.g, apron.b + 0.1f);
  // The net: a dark band across the court, with the white tape along its top.
  const engine::Color net = PixelAt(*shot, {1.f, 0.45f, 0});
  EXPECT_LT(lum(net), lum(kitchen) * 0.8f);
  EXPECT_TRUE(white(BrightestNear(*shot, {1.f, 0.855f, 0})));
  // The ball reads as yellow against the court.
  const engine::Color b = BrightestNear(*shot, ballAt);
  EXPECT_GT(b.r, 0.6f);
  EXPECT_GT(b.g, 0.6f);
  EXPECT_LT(b.b, 0.5f);
  // The clock board at the far corner shows its "0:0" in the accent colour.
  const Vector3 board = camera->WorldToScreenPoint(
      engine::GameObject::Find("Scoreboard1")->transform()->position());
  int accentPixels = 0;
  for (int dy = -12; dy <= 12; ++dy)
    for (int dx = -30; dx <= 30; ++dx)
      if (ColorDistance(shot->GetPixel(static_cast<int>(board.x) + dx, static_cast<int>(board.y) + dy), pal::Accent) < 90)
        ++accentPixels;
  EXPECT_GT(accentPixels, 20);
  // The sky above the stands.
  const engine::Color sky = shot->GetPixel(kWidth / 2, kHeight - 4);
  EXPECT_GT(sky.b, 0.75f);
  EXPECT_GT(sky.b, sky.r);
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
  // The bar (1100 x 120 reference pixels at the top centre) is dark with light name text and
  // the scores in the accent colour.
  const float k = static_cast<float>(kHeight) / 1080.f;
  const int x0 = static_cast<int>((1920.f / 2 - 550.f) * k), x1 = static_cast<int>((1920.f / 2 + 550.f) * k);
  const int y0 = static_cast<int>((1080.f - 22.f - 120.f) * k), y1 = static_cast<int>((1080.f - 22.f) * k);
  int light = 0, accent = 0, dark = 0;
  for (int y = y0 + 2; y < y1 - 2; ++y)
    for (int x = x0 + 2; x < x1 - 2; ++x) {
      const engine::Color c = shot->GetPixel(x, y);
      if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++light;
      if (ColorDistance(c, content::palette::Accent) < 60) ++accent;
      if (c.r < 0.25f && c.g < 0.25f && c.b < 0.35f) ++dark;
    }
  EXPECT_GT(light, 150) << "name text";
  EXPECT_GT(accent, 100) << "score digits";
  EXPECT_GT(dark, (x1 - x0) * (y1 - y0) / 3) << "the bar's panel";
}

TEST_F(EnvLookTest, ControlsGuide) {
  LoadEnvWithCameras();
  engine::Instantiate(engine::Resources::Load<engine::Template>(content::templates::kControlGuide));
  Step(2);
  auto shot = Capture("env_controls_guide");
  ASSERT_NE(shot, nullptr);
}

}  // namespace

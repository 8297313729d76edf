#include <gtest/gtest.h>

#include <fmt/format.h>

#include "content/Content.h"
#include "content/templates/Templates.h"
#include "data/GameDataAccessor.h"
#include "engine/camera/Camera.h"
#include "data/RuntimeVariables.h"
#include "stadium/CourtGenerator.h"
#include "tests/support/RenderTest.h"

using namespace engine;
using testing_support::ColorDistance;

namespace {

class StadiumLookTest : public testing_support::RenderTest {
 protected:
  // The level whose colour is nearest in hue (colours scaled to the same brightness).
  static int NearestLevel(const Color& seen, Color LevelMatTexture::*field) {
    auto norm = [](const Color& c) {
      const float top = std::max({c.r, c.g, c.b, 1e-3f});
      return Vector3(c.r, c.g, c.b) / top;
    };
    int best = -1;
    float bestDistance = 1e9f;
    for (int level = 0; level < 5; ++level) {
      auto asset = Resources::Load<LevelMatTexture>(fmt::format("Level_Mat_Textures/Level_{}", level + 1));
      const float d = glm::length(norm(seen) - norm((*asset).*field));
      if (d < bestDistance) {
        bestDistance = d;
        best = level;
      }
    }
    return best;
  }
};

// Each level seen from the match camera: the court shows the level's own colours, and no two
// levels look alike.
TEST_F(StadiumLookTest, EveryLevelHasItsOwnLook) {
  SceneManager::CreateScene("Holder");
  Ref<RuntimeVariables> runtime = GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
  GameDataAccessor::gameData = std::make_shared<GameData>();
  std::vector<Color> outers;
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    runtime->currentLevelSelected = level;
    GameDataAccessor::gameData->lastEnvSelected = level;
    SceneManager::LoadSceneNow(content::kEnvScene);
    Instantiate(Resources::Load<Template>(content::templates::kMatchCameraRig));
    // Long frames: the stadium's 0.1 s and its materials' 0.01 s pass in a few drawn frames.
    Step(5, 0.05);
    auto shot = Capture(fmt::format("stadium_level_{}", level + 1));
    ASSERT_NE(shot, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    auto at = [&](const Vector3& world) {
      const Vector3 p = camera->WorldToScreenPoint(world);
      return shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Color outer = at({1.5f, 0, -4.5f});
    const Color kitchen = at({1.5f, 0, -1.0f});
    // Lit surfaces keep their hue: of all the levels' colours, the nearest is this level's.
    EXPECT_EQ(NearestLevel(outer, &LevelMatTexture::outerCourtColor), level);
    EXPECT_EQ(NearestLevel(kitchen, &LevelMatTexture::kitchenCourtColor), level);
    EXPECT_GT(ColorDistance(outer, kitchen), 40) << "kitchen and service areas read apart";
    // The white lines drawn by the stadium.
    const Color line = at({0, 0, -4.5f});
    EXPECT_GT(line.r + line.g + line.b, 2.4f);
    for (const Color& other : outers) EXPECT_GT(ColorDistance(outer, other), 60);
    outers.push_back(outer);
  }
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "content/Match.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/QualitySettings.h"
#include "tests/support/RenderTest.h"
#include "tools/Autopilot.h"

namespace {

using engine::Color;
using engine::Vector3;
using testing_support::ColorDistance;

class QualityLookTest : public testing_support::RenderTest {};

Color Brightest(const engine::Texture2D& shot, const Vector3& screen, int reach) {
  Color best(0);
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const Color c = shot.GetPixel(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy);
      if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
    }
  return best;
}

}  // namespace

// The same match frozen in one moment, drawn at every quality level: each picture still shows
// the court lines, the net's tape, both players and the ball where the top level shows them.
TEST_F(QualityLookTest, EveryLevelShowsTheCourtTheNetBothPlayersAndTheBall) {
  engine::SceneManager::LoadSceneNow(content::kStartupScene);
  content::PrepareQuickMatch();
  engine::SceneManager::LoadSceneNow(content::kGamePlayScene);
  engine::SceneManager::LoadSceneNow(content::kEnvScene, engine::LoadSceneMode::Additive);
  Autopilot::Create(3);
  engine::GameObject* players = engine::GameObject::Find("Players");
  engine::GameObject* opponents = engine::GameObject::Find("Opponents");
  ASSERT_NE(players, nullptr);
  ASSERT_NE(opponents, nullptr);
  // Past the intro, into a rally with the ball in the air over the court; frames nobody
  // looks at are not drawn.
  renderer->SetDrawOnlyForScreenshots(true);
  engine::GameObject* ball = nullptr;
  auto inFlight = [&] {
    ball = engine::GameObject::FindWithTag("Ball");
    if (!ball || players->transform()->childCount() == 0 || opponents->transform()->childCount() == 0) return false;
    const Vector3 at = ball->transform()->position();
    return at.y > 0.3f && std::fabs(at.z) < 4.5f;
  };
  for (int i = 0; i < 64 * 60 && !inFlight(); ++i) Step(1);
  renderer->SetDrawOnlyForScreenshots(false);
  engine::Time::set_timeScale(0);
  ASSERT_TRUE(inFlight());
  ASSERT_GT(players->transform()->childCount(), 0);
  ASSERT_GT(opponents->transform()->childCount(), 0);
  const Vector3 player = players->transform()->GetChild(0)->position();
  const Vector3 opponent = opponents->transform()->GetChild(0)->position();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  auto screen = [&](const Vector3& world) { return cam->WorldToScreenPoint(world); };
  auto white = [](const Color& c) { return c.r > 0.75f && c.g > 0.75f && c.b > 0.75f; };

  std::shared_ptr<engine::Texture2D> top;
  for (int level = static_cast<int>(engine::QualitySettings::levels().size()) - 1; level >= 0; --level) {
    engine::QualitySettings::SetQualityLevel(level);
    SCOPED_TRACE(engine::QualitySettings::current().name);
    auto shot = Capture("quality_" + engine::QualitySettings::current().name);
    ASSERT_NE(shot, nullptr);
    if (!top) top = shot;
    // The near sidelines and the centre line, and the net's white tape.
    for (const Vector3 line : {Vector3(3.022f, 0, -4.5f), Vector3(-3.022f, 0, -4.5f), Vector3(0, 0, -4.5f)})
      EXPECT_TRUE(white(Brightest(*shot, screen(line), 2))) << line.x << " " << line.z;
    EXPECT_TRUE(white(Brightest(*shot, screen({1.f, 0.855f, 0}), 2)));
    // Each player's body where the top level draws it, standing out from the court beside it.
    for (const Vector3 body : {player + Vector3(0, 1.1f, 0), opponent + Vector3(0, 1.1f, 0)}) {
      const Vector3 p = screen(body);
      const Color here = shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
      EXPECT_LT(ColorDistance(here, top->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y))), 90);
      const Vector3 beside = screen(body + cam->transform()->right() * 1.2f - Vector3(0, 1.05f, 0));
      EXPECT_GT(ColorDistance(here, shot->GetPixel(static_cast<int>(beside.x), static_cast<int>(beside.y))), 60);
    }
    // The ball: yellow.
    const Color b = Brightest(*shot, screen(ball->transform()->position()), 2);
    EXPECT_GT(b.r, 0.55f);
    EXPECT_GT(b.g, 0.55f);
    EXPECT_LT(b.b, 0.5f);
  }
}

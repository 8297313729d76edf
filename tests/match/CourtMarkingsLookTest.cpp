#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/Match.h"
#include "engine/camera/Camera.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "players/Player.h"
#include "rally/AimMovement.h"
#include "rally/ShotZoneHighlighter.h"
#include "tests/support/RenderTest.h"
#include "tools/Autopilot.h"

namespace {

using engine::Color;
using engine::Vector3;

class CourtMarkingsLookTest : public testing_support::RenderTest {};

bool MarkerGreen(const Color& c) { return c.g > 0.6f && c.r < 0.35f && c.b < 0.35f; }

// Pixels of a colour within a square around a screen point.
int Count(const engine::Texture2D& shot, const Vector3& screen, int reach, bool (*match)(const Color&)) {
  int n = 0;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (match(shot.GetPixel(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy))) ++n;
  return n;
}

float Brightness(const engine::Texture2D& shot, const Vector3& screen) {
  const Color c = shot.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  return c.r + c.g + c.b;
}

}  // namespace

// The player's serve, seen through the match camera: the aim marker lies green on the
// opponent's half, inside the lightened service box it may be aimed into; that half's kitchen
// marker waits for the rally, while the player's own kitchen is marked.
TEST_F(CourtMarkingsLookTest, WhileAimingTheMarkerAndTheZoneShowOnTheCourt) {
  engine::SceneManager::LoadSceneNow(content::kStartupScene);
  content::PrepareQuickMatch();
  engine::SceneManager::LoadSceneNow(content::kGamePlayScene);
  engine::SceneManager::LoadSceneNow(content::kEnvScene, engine::LoadSceneMode::Additive);
  Autopilot::Create(5);
  renderer->SetDrawOnlyForScreenshots(true);
  Player* player = nullptr;
  auto aiming = [&] {
    player = engine::FindObjectOfType<Player>();
    AimMovement* aim = player ? player->aim.get() : nullptr;
    return aim && aim->isAllowToMove && aim->spriteImage && aim->spriteImage->activeInHierarchy();
  };
  for (int i = 0; i < 64 * 60 && !aiming(); ++i) Step(1);
  ASSERT_TRUE(aiming()) << "the player never got to aim";
  // Let the camera settle on the serve, still aiming.
  for (int i = 0; i < 40 && aiming(); ++i) Step(1);
  ASSERT_TRUE(aiming());
  renderer->SetDrawOnlyForScreenshots(false);
  engine::Time::set_timeScale(0);

  AimMovement* aim = player->aim.get();
  ShotZoneHighlighter* area = player->playerTargetArea.get();
  ASSERT_NE(area, nullptr);
  engine::GameObject* zone = area->zoneTransform->gameObject();
  ASSERT_TRUE(zone->activeInHierarchy()) << "the zone in play is shown";
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const Vector3 marker = cam->WorldToScreenPoint(aim->transform()->position());
  ASSERT_GT(marker.z, 0.f) << "in front of the camera";

  auto shot = Capture("court_markings_aiming");
  ASSERT_NE(shot, nullptr);
  EXPECT_GE(Count(*shot, marker, 14, MarkerGreen), 30) << "at " << marker.x << ", " << marker.y;

  // The green is the marker's: hidden, it is gone.
  aim->spriteImage->SetActive(false);
  auto hidden = Capture("court_markings_no_marker");
  EXPECT_EQ(Count(*hidden, marker, 14, MarkerGreen), 0);

  // The zone in play lightens the court under it (at the box's centre, away from the lines).
  Vector3 lo, hi;
  ASSERT_TRUE(area->ShownZone(lo, hi));
  const Vector3 inside = cam->WorldToScreenPoint((lo + hi) * 0.5f);
  zone->SetActive(false);
  auto bare = Capture("court_markings_no_zone");
  EXPECT_GT(Brightness(*hidden, inside), Brightness(*bare, inside) + 0.05f);
  // The kitchen marker is not shown for a serve.
  EXPECT_FALSE(area->dinkTransform->gameObject()->activeInHierarchy());
  zone->SetActive(true);

  // The opponent waits for the serve in its rally state, whose zone is the player's whole half:
  // the player's own kitchen, in front of the camera, is marked.
  ShotZoneHighlighter* own = nullptr;
  for (auto* h : engine::FindObjectsOfType<ShotZoneHighlighter>())
    if (h != area) own = h;
  ASSERT_NE(own, nullptr);
  engine::GameObject* kitchen = own->dinkTransform->gameObject();
  ASSERT_TRUE(kitchen->activeInHierarchy());
  auto marked = Capture("court_markings_kitchen");
  kitchen->SetActive(false);
  auto unmarked = Capture("court_markings_no_kitchen");
  // Three spots across the kitchen, in case a player stands on one.
  int tinted = 0;
  for (float x : {-2.f, 0.5f, 2.f}) {
    const Vector3 at = cam->WorldToScreenPoint({x, 0.f, -1.2f});
    const Color a = marked->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    const Color b = unmarked->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    if (a.r > b.r + 0.04f) ++tinted;  // warmed
  }
  EXPECT_GE(tinted, 2);
}

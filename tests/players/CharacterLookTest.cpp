/*
 * Renders the spawned player through the match camera and checks the colour of single pixels where
 * shirt, shorts and a leg should be. World points on the body are projected through the same
 * camera that took the picture, so the check follows the rig if its view changes.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/Players.h"
#include "content/Rally.h"
#include "content/templates/Templates.h"
#include "data/GameDataAccessor.h"
#include "engine/camera/Camera.h"
#include "data/RuntimeVariables.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "tests/support/RenderTest.h"

namespace {

using engine::Vector3;

// The player as the match camera sees it from behind its baseline: the figure's shirt, shorts,
// skin and paddle show where the body stands.
class CharacterLookTest : public testing_support::RenderTest {};

TEST_F(CharacterLookTest, TheFigureReadsFromTheMatchCamera) {
  // Fresh game data with character 0 is in place before RuntimeVariables is created and stepped,
  // and the colours below hold for that character only.
  GameDataAccessor::gameData = std::make_shared<GameData>();
  GameDataAccessor::gameData->lastCharacterSelected = 0;
  engine::GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
  Step(1);
  content::BuildCourtColliders();
  Player* player = content::SpawnPlayer({0.f, 0.f, -6.f}, content::BuildPlayerTargetArea());
  ASSERT_NE(player, nullptr);
  engine::GameObject* rig = engine::Instantiate(engine::Resources::Load<engine::Template>(content::templates::kMatchCameraRig));
  ASSERT_NE(rig, nullptr);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  Step(4);
  auto shot = Capture("player_figure");
  ASSERT_NE(shot, nullptr);
  // Projects a world point to the screen and reads the pixel there, dropping the fraction: 412.7
  // reads column 412.
  auto at = [&](const Vector3& world) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // Character 0: an amber shirt over blue shorts, skin-coloured legs.
  const engine::Color shirt = at({0.f, 1.35f, -6.f});
  // Channels are compared with each other, not with fixed values: red 0.8 over blue 0.4 passes,
  // 0.6 over 0.4 does not.
  EXPECT_GT(shirt.r, shirt.b + 0.3f) << shirt.r << " " << shirt.g << " " << shirt.b;
  EXPECT_GT(shirt.g, shirt.b + 0.15f);
  const engine::Color shorts = at({0.f, 0.97f, -6.f});
  EXPECT_GT(shorts.b, shorts.r + 0.2f) << shorts.r << " " << shorts.g << " " << shorts.b;
  const engine::Color leg = at({0.1f, 0.5f, -6.f});
  EXPECT_GT(leg.r, leg.b + 0.15f) << leg.r << " " << leg.g << " " << leg.b;
  EXPECT_GT(leg.g, leg.b);
}

}  // namespace

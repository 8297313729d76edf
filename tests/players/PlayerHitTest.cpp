/*
 * Checks how the player's shot buttons, the ball's entry into the hit zone and the swing work
 * together. A press is kept for half a second and plays if the ball enters the zone in that time;
 * with a hittable ball already inside, it swings at once. The ball's entry or the opponent's
 * strike starts aiming, which moves the stick from the body to the marker, and the strike gives it
 * back. The tests place a motionless ball by hand, so its entry happens exactly when they choose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "content/templates/Templates.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/camera/Camera.h"
#include "rally/GameActions.h"
#include "tests/players/PlayerScene.h"

namespace {

using engine::Vector3;
namespace math = engine::math;

// The player stands on its baseline in the rally state; a loose ball waits outside its hit zone
// and is put into the zone when a test says so.
class PlayerHitTest : public testing_support::PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    Build({0.f, 0.f, -6.f});
    MakeBall(false);
    // A ball hanging in flight: moving, but without gravity or speed, so it stays where it is put.
    ball->isMoving = true;
    ball->gravity = 0.f;
    // The ball is outside before the state starts, so no entry is noticed until a test causes one.
    ball->transform()->set_position(kOutside);
    player->SetLocomotionState();
    Step(2);
  }
  void BallIntoZone() {
    ball->transform()->set_position(kInside);
    Step(2);  // the trigger notice comes with the next physics step
  }
  void BallOutOfZone() {
    ball->transform()->set_position(kOutside);
    Step(2);
  }

  const Vector3 kOutside{0.f, 1.f, -1.f};
  // Half a metre to the side, 1 m up and 0.7 m ahead of the player at z -6. The outside spot is 5
  // m ahead.
  const Vector3 kInside{0.5f, 1.f, -5.3f};
};

TEST_F(PlayerHitTest, ShotButtonsMapToTheirShotTypes) {
  const struct {
    std::function<void()> press;
    ShotType type;
  } cases[] = {{GameActions::InvokeNormalShootButtonAction, ShotType::Flat},
               {GameActions::InvokeDinkShootButton, ShotType::Dink},
               {GameActions::InvokeSliceButtonAction, ShotType::Slice},
               {GameActions::InvokeLobShootButtonAction, ShotType::DropOrLob}};
  // All four presses share one scene, so each must replace the waiting shot and restart its timer.
  // No step runs between press and check, so the full 0.5 s is still left.
  for (const auto& c : cases) {
    c.press();
    EXPECT_TRUE(hit->hasBufferedShot);
    EXPECT_EQ(hit->bufferedShotType, c.type);
    EXPECT_FLOAT_EQ(hit->bufferTimeRemaining, 0.5f);
  }
  EXPECT_FALSE(hit->hasTriggeredHit) << "no ball in the zone: the shots only wait";
}

TEST_F(PlayerHitTest, APressWaitsHalfASecondForTheBall) {
  GameActions::InvokeSliceButtonAction();
  RunSeconds(0.4);
  BallIntoZone();
  EXPECT_TRUE(hit->hasTriggeredHit) << "pressed 0.4 s before the ball came: it plays at entry";
  EXPECT_EQ(hit->currentShotType, ShotType::Slice);
  EXPECT_FALSE(hit->hasBufferedShot);
}

TEST_F(PlayerHitTest, APressExpiresAfterHalfASecond) {
  GameActions::InvokeSliceButtonAction();
  // Past the 0.5 s limit, so the press is gone before the ball comes.
  RunSeconds(0.6);
  EXPECT_FALSE(hit->hasBufferedShot);
  BallIntoZone();
  EXPECT_FALSE(hit->hasTriggeredHit);
  EXPECT_TRUE(hit->isAiming) << "the ball's entry still starts aiming";
}

TEST_F(PlayerHitTest, TheLaterOfTwoPressesPlays) {
  GameActions::InvokeSliceButtonAction();
  RunSeconds(0.2);
  GameActions::InvokeLobShootButtonAction();
  // The ball comes 0.4 s after the first press, which would still be waiting by itself. So the lob
  // plays because it replaced the slice, not because the slice expired.
  RunSeconds(0.2);
  BallIntoZone();
  EXPECT_EQ(hit->currentShotType, ShotType::DropOrLob);
}

TEST_F(PlayerHitTest, APressDuringAPendingSwingIsDropped) {
  BallIntoZone();
  // The ball is already in the zone, so the press starts the swing within the call, without a
  // step.
  GameActions::InvokeNormalShootButtonAction();
  ASSERT_TRUE(hit->hasTriggeredHit);
  GameActions::InvokeDinkShootButton();
  EXPECT_FALSE(hit->hasBufferedShot) << "neither played nor kept";
  EXPECT_EQ(hit->currentShotType, ShotType::Flat);
}

TEST_F(PlayerHitTest, APressWhileTheBallIsUnhittableDoesNotPlayLater) {
  BallIntoZone();
  ball->canBeHit = false;
  GameActions::InvokeNormalShootButtonAction();
  EXPECT_FALSE(hit->hasTriggeredHit);
  ball->canBeHit = true;
  // Far less than half a second, so the shot isn't held back merely by having expired.
  Step(4);
  EXPECT_FALSE(hit->hasTriggeredHit) << "only a new entry of the ball plays the waiting shot";
}

TEST_F(PlayerHitTest, TheStrikeFliesToTheMarkerAndHandsTheBodyBack) {
  std::vector<Vector3> heard;
  GameActions::OnBallHitByOwner.AddFunction([&](Vector3 p) { heard.push_back(p); });
  BallIntoZone();
  ASSERT_TRUE(hit->isAiming);
  EXPECT_TRUE(player->aim->isAllowToMove);
  EXPECT_FALSE(Locomotion()->isPlayerAllowToMove) << "while aiming the stick steers the marker";
  // Taken before the press, because the strike sends the ball away.
  const Vector3 ballAtSwing = ball->transform()->position();
  GameActions::InvokeNormalShootButtonAction();
  ASSERT_NE(hit->ikTarget.get(), nullptr);
  // The hand target lies 0.5 m beyond the ball on the line from the player. From (0, 0, -6) to a
  // ball at (0.5, 1, -5.3) is 1.32 m, so the target is about (0.69, 1.38, -5.04).
  const Vector3 reach = math::Normalized(ballAtSwing - mover->position());
  EXPECT_LT(math::Distance(hit->ikTarget->position(), ballAtSwing + 0.5f * reach), 1e-4f);
  EXPECT_TRUE(player->positionConst->constraintActive());
  // The swing is only pending after the press; the strike itself comes within this time.
  RunSeconds(0.15);
  EXPECT_TRUE(ball->isMoving);
  EXPECT_EQ(ball->LastHitBy(), hit);
  ASSERT_EQ(heard.size(), 1u);
  // The marker is frozen by the strike, so its position now is still the one sent with the event
  // and can be compared exactly.
  EXPECT_EQ(heard[0], player->aim->transform()->position());
  EXPECT_FALSE(player->aim->isAllowToMove) << "frozen where it was aimed";
  EXPECT_TRUE(player->aim->spriteImage->activeSelf()) << "but still shown";
  EXPECT_TRUE(Locomotion()->isPlayerAllowToMove);
  EXPECT_FALSE(hit->isAiming);
  EXPECT_FALSE(player->positionConst->constraintActive());
  RunSeconds(0.5);
  // The arm has gone back fully to its animation, with no pull left towards the hand target.
  EXPECT_FLOAT_EQ(player->rightHandIK->weight(), 0.f);
}

// Each strike jolts the match camera for a moment: the player's impulse reaches the brain that
// drives the render camera, and the camera comes back to rest exactly.
TEST_F(PlayerHitTest, TheStrikeShakesTheMatchCamera) {
  engine::GameObject* rig =
      engine::Instantiate(*engine::Resources::Load<engine::Template>(content::templates::kMatchCameraRig));
  ASSERT_NE(rig, nullptr);
  engine::Transform* shot = rig->transform()->Find("NormalCamera");
  ASSERT_NE(shot, nullptr);
  shot->gameObject()->SetActive(true);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  RunSeconds(1.0);  // past the brain's blend onto the camera
  const Vector3 rest = camera->transform()->position();
  Step(3);
  // Exact equality: any drift left from the blend would otherwise count as shake below.
  ASSERT_EQ(camera->transform()->position(), rest) << "a still camera before the strike";

  BallIntoZone();
  GameActions::InvokeNormalShootButtonAction();
  // Keeps the largest distance over 24 steps, since the jolt fades and a single sample could miss
  // its peak.
  float shake = 0.f;
  for (int i = 0; i < 24; ++i) {
    Step(1);
    shake = std::max(shake, math::Distance(camera->transform()->position(), rest));
  }
  // Without a strike in those steps, the shake limits below would say nothing about the impulse.
  ASSERT_EQ(ball->LastHitBy(), hit);
  EXPECT_GT(shake, 0.005f);
  EXPECT_LT(shake, 0.2f) << "a jolt, not a jump";
  RunSeconds(0.5);
  EXPECT_EQ(camera->transform()->position(), rest);
}

TEST_F(PlayerHitTest, TheBallHeldForTheServeIsNotPlayed) {
  // A ball that isn't moving counts as held: it is noticed in the zone but starts neither aiming
  // nor a swing.
  ball->isMoving = false;
  ball->transform()->SetParent(player->playerBallHand.get(), false);
  Step(2);
  ASSERT_TRUE(hit->ballIsTriggered) << "the hand lies inside the hit zone";
  EXPECT_FALSE(hit->isAiming) << "aiming waits for an incoming ball";
  GameActions::InvokeNormalShootButtonAction();
  EXPECT_FALSE(hit->hasTriggeredHit) << "no swing at the ball in the hand";
}

TEST_F(PlayerHitTest, EarlyAimingStartsAtTheOpponentsStrike) {
  // The ball is still outside the zone and no step follows, so the event alone starts aiming and
  // hands the stick to the marker at once.
  GameActions::InvokeOpponentHitBall();
  EXPECT_TRUE(hit->isAiming);
  EXPECT_TRUE(player->aim->isAllowToMove);
  EXPECT_FALSE(Locomotion()->isPlayerAllowToMove);
}

}  // namespace

/*
 * Checks the player's movement state: running and turning by the stick, the automatic run to a
 * landing point, the passing of control between body and aim marker, footsteps, and dinking at the
 * kitchen line. A test builds the scene, scripts the stick or raises a GameActions event, lets
 * simulated time pass, then reads the body, the marker and the state. The stick keeps its last
 * value until a test sets another one. The dinking tests build on the same fixture, adding a
 * referee and a ball moved over the player's kitchen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "players/PlayerLinks.h"
#include "rally/DinkingManager.h"
#include "rally/GameActions.h"
#include "tests/players/PlayerScene.h"

namespace {

using engine::Vector3;
namespace math = engine::math;

// Heading in degrees around the vertical axis: 0 faces +z, towards the net, and 90 faces +x. A
// forward of (0.71, 0, 0.71) gives 45.
float Yaw(const engine::Transform* t) {
  const Vector3 f = t->forward();
  return std::atan2(f.x, f.z) * math::Rad2Deg;
}

// Drops the height, so vertical speed can't disturb a comparison of running speeds.
Vector3 Flat(const Vector3& v) { return {v.x, 0.f, v.z}; }

// The player in rally play on its baseline; the stick is scripted input, as a player would give it.
class LocomotionStateTest : public testing_support::PlayerScene {
 protected:
  void Start(const Vector3& spot = {0.f, 0.f, -6.f}, bool withReferee = false) {
    Build(spot, withReferee);
    MakeBall(false);
    // The ball goes to the opponent's half before the state starts, away from the player's
    // kitchen; the auto-run test also counts on this spot for the direction of the shot.
    ball->transform()->set_position({0.f, 1.f, 3.f});
    player->SetLocomotionState();
    Step(2);
  }
  void Stick(float x, float y) {
    engine::Input::scripted().SetAxis(PlayerInput::kHorizontalAxis, x);
    engine::Input::scripted().SetAxis(PlayerInput::kVerticalAxis, y);
  }
  Vector3 Velocity() const { return player->playerRigid->velocity(); }
};

TEST_F(LocomotionStateTest, TheStickRunsAndTurnsTheBody) {
  const struct {
    float x, y;
    // The steady velocity is the stick, cut to length 1, times 5 m/s. A stick of (0.8, 0.8) is
    // 1.13 long, so each axis gets 5 / 1.41 = 3.54 m/s instead of 4.
    Vector3 velocity;
    float yaw;
  } cases[] = {
      // Runs at 0.5 m/s but faces the net: 0.01 is below the turning threshold.
      {0.1f, 0.f, {0.5f, 0.f, 0.f}, 0.f},
      // Back-pedals facing the net.
      {0.f, -1.f, {0.f, 0.f, -5.f}, 0.f},
      // Scaled to length 1 for running; turned by the raw stick.
      {0.8f, 0.8f, {5.f / std::sqrt(2.f), 0.f, 5.f / std::sqrt(2.f)}, 45.f},
      {-1.f, 0.f, {-5.f, 0.f, 0.f}, -90.f},
  };
  Start();
  for (const auto& c : cases) {
    // Each case starts facing the net again; otherwise the heading left by the case before would
    // carry over, and a second at 5 m/s would take the body 5 m further away.
    mover->SetPositionAndRotation({0.f, 0.f, -6.f}, math::Identity);
    Stick(c.x, c.y);
    RunSeconds(1.0);
    EXPECT_LT(math::Distance(Flat(Velocity()), c.velocity), 1e-3f) << c.x << "," << c.y;
    EXPECT_NEAR(Yaw(mover), c.yaw, 1.f) << c.x << "," << c.y;
  }
}

TEST_F(LocomotionStateTest, ReleasingTheStickLosesAFifthOfTheSpeedPerStep) {
  Start();
  Stick(1.f, 0.f);
  RunSeconds(0.5);
  Stick(0.f, 0.f);
  Step(3);  // the input frame, then the first decaying step
  const float before = math::Magnitude(Flat(Velocity()));
  // The decay goes by physics steps, and Step counts frames, so the real number of physics steps
  // is measured. With 4 of them the speed falls to 0.8^4 = 0.41 of its value.
  const long long stepsBefore = engine::Routines::fixedStepCount();
  Step(4);
  const long long steps = engine::Routines::fixedStepCount() - stepsBefore;
  // With no physics step the factor would be 1 and the check below would pass without any decay.
  ASSERT_GT(steps, 0);
  EXPECT_NEAR(math::Magnitude(Flat(Velocity())), before * std::pow(0.8f, static_cast<float>(steps)), 1e-3f);
  EXPECT_FLOAT_EQ(Locomotion()->targetForwardSpeed, 0.f);
}

TEST_F(LocomotionStateTest, TheBodyRunsToHalfAMetrePastTheLandingPointAndFacesTheNet) {
  Start();
  // The opponent's ball from (0, 1, 3) lands 3 m from the player's spot, straight towards it.
  GameActions::InvokeTargetPositionForPlayer({0.f, 0.f, -3.f});
  LocomotionState* run = Locomotion();
  // The shot travels towards -z, so half a metre past a landing at z -3 is z -3.5. The target
  // takes the body's own height.
  EXPECT_LT(math::Distance(run->projectedTargetPosition, {0.f, mover->position().y, -3.5f}), 1e-4f);
  EXPECT_TRUE(run->isAutoMoving);
  RunSeconds(0.3);
  EXPECT_LT(math::Distance(mover->position(), {0.f, mover->position().y, -6.f}), 0.05f)
      << "the run waits for the marker to unlock";
  GameActions::InvokeOpponentHitBall();
  // At 4 m/s a quarter of a second covers 1 m, from z -6 to -5. The remaining 1.5 m takes under
  // 0.4 s, so the next second also leaves time to stop and turn to the net.
  RunSeconds(0.25);
  EXPECT_NEAR(mover->position().z, -5.f, 0.1f) << "4 m/s";
  RunSeconds(1.0);
  EXPECT_FALSE(run->isAutoMoving);
  EXPECT_LE(math::Distance(mover->position(), run->projectedTargetPosition), 0.1f + 1e-3f);
  EXPECT_NEAR(Yaw(mover), 0.f, 0.5f);
  EXPECT_LT(math::Magnitude(Flat(Velocity())), 1e-4f);
}

TEST_F(LocomotionStateTest, AnOpponentBallsBounceGivesTheBodyBackAfterAFifthOfASecond) {
  Start();
  GameActions::InvokeOpponentHitBall();
  ASSERT_FALSE(Locomotion()->isPlayerAllowToMove);
  // The test sets the bounce count and raises the notice itself; the count comes first so that
  // listeners already see one bounce.
  ball->numberCourtBounces = 1;
  GameActions::InvokeBallHitCourt();
  // The two waits bracket the 0.2 s delay: at 0.15 s the marker still has the stick, at 0.25 s the
  // body has it back.
  RunSeconds(0.15);
  EXPECT_FALSE(Locomotion()->isPlayerAllowToMove);
  EXPECT_TRUE(player->aim->isAllowToMove);
  RunSeconds(0.1);
  EXPECT_TRUE(Locomotion()->isPlayerAllowToMove);
  EXPECT_FALSE(player->aim->isAllowToMove);
  EXPECT_FALSE(player->aim->spriteImage->activeSelf());
  EXPECT_TRUE(hit->isAiming) << "the return flies to the frozen marker";
}

TEST_F(LocomotionStateTest, TheOwnShotLandingFirstCancelsTheFreeze) {
  Start();
  std::vector<Vector3> heard;
  GameActions::OnBallHitByOwner.AddFunction([&](Vector3 p) { heard.push_back(p); });
  GameActions::InvokeOpponentHitBall();
  ball->numberCourtBounces = 1;
  GameActions::InvokeBallHitCourt();
  // The same court notice now concerns the player's own shot, and it arrives before the 0.2 s
  // delay started by the first landing has run out.
  ball->lastHitBy = hit;
  GameActions::InvokeBallHitCourt();
  // One call for the two landings together, carrying the marker's position.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], player->aim->transform()->position());
  RunSeconds(0.3);
  EXPECT_TRUE(player->aim->isAllowToMove) << "no freeze after the own shot landed";
  EXPECT_FALSE(Locomotion()->playerMissedBall);
}

TEST_F(LocomotionStateTest, FootstepsComeEveryHalfSecondAtFullSpeedAndEverySecondAtHalf) {
  int steps = 0;
  PlayerLinks::footstepHook = [&] { ++steps; };
  Start();
  const struct {
    float stick;
    // Footsteps expected in 3 s: one per 0.5 s at full stick makes 6, one per second at half stick
    // makes 3, and a stick of 0.05 is too weak for any.
    int footsteps;
  } cases[] = {{1.f, 6}, {0.5f, 3}, {0.05f, 0}};
  for (const auto& c : cases) {
    Stick(c.stick, 0.f);
    RunSeconds(0.2);
    // Counting starts only once the body is up to speed. Where the footstep timer stands at that
    // moment is unknown, hence the tolerance of one step.
    steps = 0;
    RunSeconds(3.0);
    EXPECT_NEAR(steps, c.footsteps, 1) << c.stick;
    Stick(0.f, 0.f);
    RunSeconds(0.5);
    mover->set_position({0.f, 0.f, -6.f});
  }
}

// The player at its kitchen line with the referee of the match.
class DinkingModeTest : public LocomotionStateTest {
 protected:
  void SetUp() override {
    LocomotionStateTest::SetUp();
    // 0.3 m behind the kitchen line at z -2.13, near enough to count as the dinking position.
    Start({0.f, 0.f, -2.43f}, true);
    ball->transform()->set_position({0.f, 1.f, -1.f});  // over the player's kitchen
    Step(4);
  }
};

TEST_F(DinkingModeTest, TheBallOverTheKitchenStartsDinkingMode) {
  LocomotionState* run = Locomotion();
  ASSERT_TRUE(run->isDinkingMode);
  EXPECT_TRUE(player->animator->GetBool("isDink"));
  EXPECT_FALSE(player->animator->GetBool("goingToLocomotion"));
  mover->set_position({0.f, 0.f, -2.13f - 0.6f});
  Step(3);
  EXPECT_FALSE(run->isDinkingMode) << "0.6 m behind the line is out of dinking position";
  EXPECT_TRUE(run->isForwardAllow);
  EXPECT_TRUE(player->animator->GetBool("goingToLocomotion"));
}

TEST_F(DinkingModeTest, TheStickSlidesAlongTheLineWithinTheBounds) {
  const struct {
    float x, y;
    float metresPerSecond;
    // Expected animator values. Sideways, half a stick gives 1.5 m/s with dinkmove at 1. Forward
    // input moves nobody sideways but sets ForwardSpeed, 0.65 at half stick and 3.5 at 0.9. A
    // sideways 0.04 counts as none, though at the same rate it would give 0.12 m/s.
    float dinkmove, forward;
  } cases[] = {{0.5f, 0.f, 1.5f, 1.f, 0.f}, {0.f, 0.5f, 0.f, 0.f, 0.65f}, {0.f, 0.9f, 0.f, 0.f, 3.5f}, {0.04f, 0.9f, 0.f, 0.f, 3.5f}};
  for (const auto& c : cases) {
    mover->set_position({0.f, mover->position().y, -2.43f});
    Stick(c.x, c.y);
    // Lets the new stick value take effect before the start of the slide is recorded.
    Step(2);
    const float x0 = mover->position().x;
    RunSeconds(1.0);
    ASSERT_TRUE(Locomotion()->isDinkingMode);
    EXPECT_NEAR(mover->position().x - x0, c.metresPerSecond, 0.05f) << c.x << "," << c.y;
    EXPECT_NEAR(player->animator->GetFloat("dinkmove"), c.dinkmove, 0.02f) << c.x << "," << c.y;
    EXPECT_NEAR(player->animator->GetFloat("ForwardSpeed"), c.forward, 0.02f) << c.x << "," << c.y;
  }
  // Past the sideline the player is out of dinking position; until then x stays within 3.5 m.
  Stick(1.f, 0.f);
  // The frame limit ends the loop even if dinking mode never stops. The bound is checked only in
  // frames that are still in dinking mode, because it doesn't apply after leaving.
  for (int frame = 0; frame < 200 && Locomotion()->isDinkingMode; ++frame) {
    Step(1);
    if (Locomotion()->isDinkingMode) {
      EXPECT_LE(mover->position().x, 3.5f + 1e-4f);
    }
  }
  // The mode must have ended beyond the sideline at 3.05 m, not somewhere inside the court.
  EXPECT_GT(mover->position().x, 3.05f);
}

}  // namespace

/*
 * Checks how LuckyShot chooses a camera state and turns it into weights and radii of the camera's
 * target group. Two tests put a lone round component into an empty scene and call the state choice
 * and the transition coroutine directly. The others play the real scene from Continue and read the
 * group back through Member(). Their times follow the round's schedule, in which the first ball
 * takes off 6.5 s after Continue.
 */
#include <gtest/gtest.h>

#include "content/Rally.h"
#include "engine/assets/Resources.h"
#include "engine/camera/TargetGroup.h"
#include "engine/core/Transform.h"
#include "tests/modes/LuckyShotFixture.h"

namespace lucky_testing {
namespace {

using State = LuckyShot::CameraFocusState;

TEST_F(LuckyShotFixture, CameraStateFromTheBallAndItsDistance) {
  engine::SceneManager::CreateScene("CameraTest");
  auto* round = engine::GameObject::Create("Round")->AddComponent<LuckyShot>();
  auto* ball = engine::Instantiate(*engine::Resources::Load<engine::Template>(content::kBallTemplate))->GetComponent<TennisBall>();
  round->ball = ball;
  struct Case {
    bool active;
    int bounces;
    bool moving;
    float d;
    State want;
  };
  // The rows sit on both sides of the limits, and a limit belongs to the farther state. Without a
  // bounce, 7.99 is PlayerHitting and 8 is BallFlying, or Default if the ball is not moving. After
  // a bounce the limits are 5 and 10: 4.99 is PlayerHitting, 5 and 9.99 are BallApproaching, 10 is
  // BallFlying. An inactive ball gives Default.
  const Case cases[] = {
      {false, 0, true, 3.f, State::Default},          {true, 0, true, 7.99f, State::PlayerHitting},
      {true, 0, true, 8.f, State::BallFlying},        {true, 0, false, 8.f, State::Default},
      {true, 1, true, 4.99f, State::PlayerHitting},   {true, 1, true, 5.f, State::BallApproaching},
      {true, 2, false, 9.99f, State::BallApproaching}, {true, 1, true, 10.f, State::BallFlying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    ball->gameObject()->SetActive(c.active);
    ball->numberCourtBounces = c.bounces;
    ball->isMoving = c.moving;
    // No frame runs between these writes and the call, so an update cannot overwrite the inputs.
    round->distanceToPlayer = c.d;
    EXPECT_EQ(round->DetermineCameraState(), c.want);
  }
}

TEST_F(LuckyShotFixture, CameraTransitionsRunOnGameTime) {
  engine::SceneManager::CreateScene("CameraTest");
  auto* round = engine::GameObject::Create("Round")->AddComponent<LuckyShot>();
  round->StartCoroutine(round->TransitionCameraWeights(0.9f, 4.f, 2.f, 9.f, 1.f));
  EXPECT_FLOAT_EQ(round->cameraWeightForBall, 0.3f);  // its first frame is now, at t = 0
  RunSeconds(0.5);
  // Half-way through the one second, each value is the mean of its start and end: the ball's
  // weight goes from 0.3 to 0.9 and its radius from 2 to 4, the player's from 1 to 2 and from 5 to
  // 9.
  EXPECT_NEAR(round->cameraWeightForBall, 0.6f, 1e-4f);
  EXPECT_NEAR(round->cameraRadiusForBall, 3.f, 1e-4f);
  EXPECT_NEAR(round->playerCameraWeight, 1.5f, 1e-4f);
  EXPECT_NEAR(round->playerCameraRadius, 7.f, 1e-4f);
  // Paused, it holds.
  engine::Time::set_timeScale(0.f);
  RunSeconds(1.0);
  EXPECT_NEAR(round->cameraWeightForBall, 0.6f, 1e-4f);
  engine::Time::set_timeScale(1.f);
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(round->cameraWeightForBall, 0.9f);
  EXPECT_FLOAT_EQ(round->playerCameraRadius, 9.f);
  // A transition of no time ends at once.
  round->StartCoroutine(round->TransitionCameraWeights(0.1f, 1.f, 1.f, 1.f, 0.f));
  // Checked without a step: the coroutine has to reach its end inside StartCoroutine.
  EXPECT_FLOAT_EQ(round->cameraWeightForBall, 0.1f);
}

// The group's weight and radius of a member, as the camera rig reads them.
std::pair<float, float> Member(const LuckyShot& round, const engine::Transform* t) {
  for (const auto& m : round.targetGroup->m_Targets)
    if (m.target.get() == t) return {m.weight, m.radius};
  // Marks a transform that is not in the group, so an absent member cannot pass for one with
  // weight 0.
  return {-1.f, -1.f};
}

TEST_F(LuckyShotFixture, FlyingBallIsFramedByItsSpeed) {
  LuckyShot* round = LoadRound();
  const float t0 = Continue();
  RunUntil(t0 + 6.5f);  // the first ball leaves the machine, 12 m from the player
  TennisBall* ball = round->ball.get();
  ASSERT_TRUE(ball->isMoving);
  // Gives the round a frame to notice the launched ball and change state.
  Step();
  EXPECT_EQ(round->currentCameraState, State::BallFlying);
  // Speed as a share of 15, held between 0 and 1: a speed of 7.5 gives 0.5.
  const float t = std::clamp(ball->CurrentSpeed() / 15.f, 0.f, 1.f);
  EXPECT_GT(t, 0.f);
  // Half-way through its 0.5 s transition from the defaults (0.3, 2).
  RunSeconds(0.25);
  ASSERT_EQ(round->currentCameraState, State::BallFlying);
  const auto [w, r] = Member(*round, ball->transform());
  // The full targets are 0.3 + 0.3t and 2 + t, and half of the change is done by now. For t = 0.5
  // that is a weight of 0.375 and a radius of 2.25.
  EXPECT_NEAR(w, 0.3f + 0.5f * 0.3f * t, 0.02f);
  EXPECT_NEAR(r, 2.f + 0.5f * t, 0.04f);
  const auto [pw, pr] = Member(*round, round->player->cameraTarget.get());
  EXPECT_GT(pw, 0.f);
  EXPECT_GT(pr, 0.f);
}

TEST_F(LuckyShotFixture, CleanUpKeepsTheFixedMemberAndThePlayer) {
  LuckyShot* round = LoadRound();
  const float t0 = Continue();
  RunUntil(t0 + 6.6f);
  ASSERT_TRUE(round->isBallInPlay);
  // The fixed member, the player and the ball in flight; the ball's entry is the one that goes.
  ASSERT_EQ(round->targetGroup->m_Targets.size(), 3u);
  RunUntil(t0 + 8.6f);  // 2 s after the flight started
  EXPECT_FALSE(round->isBallInPlay);
  ASSERT_EQ(round->targetGroup->m_Targets.size(), 2u);
  EXPECT_EQ(round->targetGroup->m_Targets[0].target->gameObject()->name(), "TargetCamera");
  EXPECT_EQ(round->targetGroup->m_Targets[1].target.get(), round->player->cameraTarget.get());
}

TEST_F(LuckyShotFixture, CountedHitClosesOnThePlayerThenEases) {
  LuckyShot* round = LoadRound();
  const float t0 = Continue();
  RunUntil(t0 + 6.6f);
  TennisBall* ball = round->ball.get();
  MakeReturn(*round, ball);
  Touch(*round, ball);
  const engine::Transform* me = round->player->cameraTarget.get();
  // The hit sets these values at once, with no frame in between.
  EXPECT_EQ(Member(*round, me), std::make_pair(1.5f, 7.f));
  EXPECT_EQ(Member(*round, ball->transform()), std::make_pair(0.15f, 2.f));
  // No more state changes of this ball: stop it where it is.
  round->useDynamicCameraWeights = true;
  // An inactive ball yields the Default state, as the table in the first test shows.
  ball->gameObject()->SetActive(false);
  RunSeconds(0.7 + 1.05);
  EXPECT_NEAR(Member(*round, me).first, 1.f, 1e-4f);
  EXPECT_NEAR(Member(*round, me).second, 5.f, 1e-4f);
}

}  // namespace
}  // namespace lucky_testing

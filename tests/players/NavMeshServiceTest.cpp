/*
 * Checks the opponent's serve state from choosing a spot to the hand-over to the rally state. The
 * boundary arithmetic is tested directly. The other tests set the service court, call SetAIService
 * and step the simulation, watching the agent, the animator, the service state and the log. The
 * court must be set before SetAIService, since the serve spot is already read right after that
 * call.
 */
#include "tests/players/OpponentFixture.h"

using engine::Vector3;
using opponent_test::OpponentTest;

namespace {

class NavMeshServiceTest : public OpponentTest {};

TEST_F(NavMeshServiceTest, SideStepCandidates) {
  MakeOpponent({1, 0, 7});
  struct Case {
    ServicePosition court;
    float x, left, right;
  };
  // In the left court the candidates lie 2 m to either side, held within 0 to 5: x 1 gives -1,
  // raised to 0, and 3; x 6 gives 4 and 8, lowered to 5. The right-court and centre cases here
  // keep the opponent's own x for both.
  const Case cases[] = {
      {ServicePosition::LeftCourt, 1, 0, 3},  {ServicePosition::LeftCourt, 4, 2, 5},
      {ServicePosition::LeftCourt, 6, 4, 5},  {ServicePosition::LeftCourt, -1, 0, 1},
      {ServicePosition::RightCourt, -1.5f, -1.5f, -1.5f}, {ServicePosition::Center, 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ToString(c.court) << " x " << c.x);
    service->CalculateBoundaries(c.court, c.x);
    EXPECT_FLOAT_EQ(service->leftBoundary, c.left);
    EXPECT_FLOAT_EQ(service->rightBoundary, c.right);
  }
  // Only a value above 0.5 steps left; exactly 0.5 goes right.
  EXPECT_TRUE(NavMeshService::StepsLeft(0.51f));
  EXPECT_FALSE(NavMeshService::StepsLeft(0.5f));
  EXPECT_FALSE(NavMeshService::StepsLeft(0.f));
  EXPECT_TRUE(NavMeshService::StepsLeft(1.f));
}

// From the left court: the slow side-step, the serve trigger 0.2 s after arriving, the strike
// from the clip, and the hand-over 2.14 s after the trigger with the rally's agent settings.
TEST_F(NavMeshServiceTest, ServeTimeline) {
  runtime->currentServicePosition = ServicePosition::LeftCourt;
  MakeOpponent({1.5f, 0, 7});
  TennisBall* ball = BallInHand();
  ASSERT_TRUE(ball);
  Step();
  ai->SetAIService();
  EXPECT_TRUE(animator->GetBool("goingToServe"));
  EXPECT_FLOAT_EQ(agent->speed, 1.5f);
  EXPECT_FLOAT_EQ(agent->acceleration, 3.f);
  EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.f);
  const Vector3 spot = service->targetPosition;
  // From x 1.5 the candidates are -0.5, raised to 0, and 3.5. Either side passes.
  EXPECT_TRUE(std::fabs(spot.x - 0.f) < 0.4f || std::fabs(spot.x - 3.5f) < 1e-3f) << spot.x;

  // A time of -1 means not seen yet. Each moment is recorded once, at the first frame that shows
  // it, and the loop stops at the hand-over or at its frame limit.
  double arrived = -1, triggered = -1, handedOver = -1;
  bool movedSideways = false;
  for (int frame = 0; frame < 64 * 8 && handedOver < 0; ++frame) {
    Step();
    const double t = engine::Time::timeAsDouble();
    if (std::fabs(animator->GetFloat("ServiceMove")) == 1.f) movedSideways = true;
    if (arrived < 0 && engine::math::Distance(Where(), spot) <= 0.1f) arrived = t;
    if (triggered < 0 && service->isServing) triggered = t;
    if (handedOver < 0 && Active(BaseStateName::Locomotion)) handedOver = t;
  }
  ASSERT_GE(arrived, 0);
  ASSERT_GE(triggered, 0);
  ASSERT_GE(handedOver, 0);
  EXPECT_TRUE(movedSideways);
  // The moments are sampled once per frame, so the tolerances are given in frames of 1/64 s.
  EXPECT_NEAR(triggered - arrived, 0.2, 2.5 / 64);
  EXPECT_NEAR(handedOver - triggered, 2.14, 2.0 / 64);
  EXPECT_FALSE(Active(BaseStateName::Service));
  // The serve's own values were 3, 0 and 1.5; leaving them in place would slow the opponent for
  // the whole rally.
  EXPECT_FLOAT_EQ(agent->acceleration, 8.f);
  EXPECT_FLOAT_EQ(agent->stoppingDistance, 2.f);
  EXPECT_FLOAT_EQ(agent->speed, 5.f);
  EXPECT_FALSE(animator->GetBool("goingToServe"));
  EXPECT_TRUE(animator->GetBool("goingToLocomotion"));
}

// An agent that can't move never reaches its spot: the serve starts after the time-out anyway,
// and at the hand-over a strike the animation never made is made once, with an error.
TEST_F(NavMeshServiceTest, WatchdogServesWhenTheSpotIsNeverReached) {
  runtime->currentServicePosition = ServicePosition::LeftCourt;
  MakeOpponent({4, 0, 7});
  TennisBall* ball = BallInHand();
  Step();
  // Without the agent the spot can't be reached, and without the animator the clip can't trigger
  // the strike, so both fallbacks have to act.
  agent->set_enabled(false);
  animator->set_enabled(false);
  ai->SetAIService();
  EXPECT_TRUE(log->Has(engine::LogType::Error, "NavMeshAgent is not active or enabled"));
  // Just short of the time-out; the next 0.35 s carries the test past it.
  RunSeconds(2.9);
  EXPECT_FALSE(service->isServing);
  RunSeconds(0.35);
  EXPECT_TRUE(log->Has(engine::LogType::Warning, "AI serve spot not reached in time; serving from where it stands."));
  EXPECT_TRUE(service->isServing);
  RunSeconds(2.2);
  EXPECT_TRUE(Active(BaseStateName::Locomotion));
  // Exactly one, so the fallback strike isn't repeated. The ball must then have left the hand and
  // be in flight.
  EXPECT_EQ(log->Count("AI serve strike never happened before the hand-over; serving now."), 1);
  EXPECT_TRUE(ball->isMoving);
  EXPECT_EQ(ball->transform()->parent(), nullptr);
}

// A spot off the walkable half is replaced by the nearest reachable one.
TEST_F(NavMeshServiceTest, SpotIsOnTheNavigationMesh) {
  runtime->currentServicePosition = ServicePosition::LeftCourt;
  MakeOpponent({1, 0, 9.9f});
  Step();
  ai->SetAIService();
  engine::NavMeshHit hit;
  // A search radius of 1 cm succeeds only if the spot itself lies on the mesh, not merely near it.
  ASSERT_TRUE(engine::NavMesh::SamplePosition(service->targetPosition, &hit, 0.01f));
  EXPECT_LT(service->targetPosition.z, 9.7f);
  RunSeconds(4.0);
  EXPECT_TRUE(service->isServing || Active(BaseStateName::Locomotion));
  // No warning means the opponent walked to its spot, so the serve didn't come from the time-out.
  EXPECT_FALSE(log->Has(engine::LogType::Warning, "AI serve spot not reached in time; serving from where it stands."));
}

}  // namespace

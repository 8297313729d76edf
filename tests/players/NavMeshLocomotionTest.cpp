#include "tests/players/OpponentFixture.h"

using engine::Vector3;
using opponent_test::OpponentTest;
using opponent_test::PolygonKitchen;

namespace {

constexpr float kKitchenLine = 2.13f;
constexpr float kSafeZ = 2.13f + 1.5f;

class NavMeshLocomotionTest : public OpponentTest {
 protected:
  std::shared_ptr<PolygonKitchen> kitchen = std::make_shared<PolygonKitchen>();
  TennisBall* ball = nullptr;

  // The opponent at spot in its rally state, the ball at ballAt, the court's kitchen.
  void StartRally(const Vector3& spot, const Vector3& ballAt, bool withKitchen = true) {
    MakeOpponent(spot);
    ball = LooseBall(ballAt);
    kitchen->ball = ball;
    if (withKitchen) locomotion->kitchen = kitchen;
    Step();
    ai->SetAILocomotion();
  }
  bool InKitchen() const { return kitchen->IsPointInKitchenBoundary(Where()); }
};

TEST(NavMeshLocomotionGeometry, PathTestParts) {
  struct Case {
    float length;
    int parts;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case c : {Case{0, 5}, Case{2, 5}, Case{2.25f, 5}, Case{2.75f, 6}, Case{3.25f, 6}, Case{10, 20},
                       Case{nan, 5}, Case{inf, 5}, Case{1e30f, 1000}}) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(NavMeshLocomotion::PathTestParts(c.length), c.parts);
  }
  // The inner points only: a way of 2.75 m tests 5 of them, the last one 2.75 * 5/6 along.
  std::vector<Vector3> tested;
  NavMeshLocomotion::PathCrossesKitchen({0, 0, 0}, {0, 0, 2.75f}, [&](const Vector3& p) {
    tested.push_back(p);
    return false;
  });
  ASSERT_EQ(tested.size(), 5u);
  EXPECT_NEAR(tested.back().z, 2.75f * 5 / 6, 1e-5f);
  EXPECT_TRUE(NavMeshLocomotion::PathCrossesKitchen({0, 0, 0}, {0, 0, 4}, [](const Vector3& p) { return p.z > 3; }));
}

// The safe point lies behind the opponent's kitchen line whichever side the opponent asks from
// (the rule that offsets away from the opponent put it inside a real 2.13 m kitchen).
TEST(NavMeshLocomotionGeometry, SafePointIsOutsideTheKitchen) {
  const PolygonKitchen k;
  const Vector3 a = k.corners[2], b = k.corners[3], net = (k.corners[1] + k.corners[4]) * 0.5f;
  for (const Vector3 q : {Vector3(0.5f, 0, 5), Vector3(-1, 0, 1.2f), Vector3(2.9f, 0, 2.1f), Vector3(-6, 0, 4)}) {
    SCOPED_TRACE(testing::Message() << q.x << "," << q.z);
    const Vector3 s = NavMeshLocomotion::SafePoint(q, a, b, net, 1.5f);
    EXPECT_FLOAT_EQ(s.x, q.x);
    EXPECT_NEAR(s.z, kSafeZ, 1e-5f);
    EXPECT_FALSE(k.IsPointInKitchenBoundary(s));
  }
  // The same line given the other way round, and a kitchen on the player's side of the net.
  EXPECT_NEAR(NavMeshLocomotion::SafePoint({0, 0, 5}, b, a, net, 1.5f).z, kSafeZ, 1e-5f);
  EXPECT_NEAR(NavMeshLocomotion::SafePoint({0, 0, -5}, {-3, 0, -2.13f}, {3, 0, -2.13f}, net, 1.5f).z, -kSafeZ, 1e-5f);
}

TEST_F(NavMeshLocomotionTest, KitchenFilter) {
  struct Case {
    const char* name;
    Vector3 opponent, ballAt, target;
    bool bounced, avoidance;
    Vector3 expected;
    const char* line;
  };
  const Case cases[] = {
      {"bounced in the kitchen", {0, 0, 5}, {0, 1, -3}, {0.5f, 0, 1}, true, true, {0.5f, 0, 1},
       "AI entering kitchen: Ball bounced in kitchen - legal entry"},
      {"both inside", {0, 0, 1.5f}, {1, 0.5f, 1}, {0.5f, 0, 1}, false, true, {0.5f, 0, 1},
       "AI staying in kitchen: Ball still in kitchen area"},
      {"target in the kitchen", {0, 0, 5}, {0, 1, -3}, {0.5f, 0, 1}, false, true, {0.5f, 0, kSafeZ}, nullptr},
      {"way through the kitchen", {-4, 0, 1}, {0, 1, -3}, {4, 0, 1}, false, true, {4, 0, kSafeZ}, nullptr},
      {"clear way", {1, 0, 6}, {0, 1, -3}, {-1, 0, 4}, false, true, {-1, 0, 4}, nullptr},
      {"avoidance off", {0, 0, 5}, {0, 1, -3}, {0.5f, 0, 1}, false, false, {0.5f, 0, 1}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRally(c.opponent, c.ballAt);
    kitchen->bounced = c.bounced;
    locomotion->enableKitchenAvoidance = c.avoidance;
    log->Clear();
    locomotion->UpdateTarget(c.target);
    EXPECT_NEAR(locomotion->target.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(locomotion->target.z, c.expected.z, 1e-4f);
    if (c.line) {
      EXPECT_EQ(log->Count(c.line), 1);
    }
    engine::Destroy(ai->gameObject());
    engine::Destroy(ball->gameObject());
    Step();
  }
}

TEST_F(NavMeshLocomotionTest, WithoutAKitchenTargetsPassUnchanged) {
  StartRally({0, 0, 5}, {0, 1, -3}, false);
  locomotion->UpdateTarget({0.5f, 0, 1});
  EXPECT_NEAR(locomotion->target.z, 1.f, 1e-5f);
  for (auto& l : log->lines()) EXPECT_EQ(l.text.find("kitchen"), std::string::npos) << l.text;
}

// Standing in the kitchen with no reason to be there, the opponent leaves within a few steps
// and a later kitchen target does not take it back in.
TEST_F(NavMeshLocomotionTest, ForcedExitLeavesAndStaysOut) {
  StartRally({0.5f, 0, 1.2f}, {0, 1, -3});
  int steps = 0;
  while (InKitchen() && steps < 64 * 3) {
    Step();
    ++steps;
  }
  EXPECT_FALSE(InKitchen());
  EXPECT_LT(steps, 64);
  EXPECT_GE(log->Count("AI forcing exit from kitchen - no legal reason to stay"), 1);
  EXPECT_GE(log->Count("AI is in kitchen! Reason: ILLEGAL ENTRY"), 1);
  // Rate-limited: far fewer lines than physics steps spent inside.
  EXPECT_LE(log->Count("AI is in kitchen! Reason: ILLEGAL ENTRY"), 2);
  RunSeconds(2.0);
  EXPECT_FALSE(InKitchen());
  for (const Vector3 t : {Vector3(0.5f, 0, 1), Vector3(-2, 0, 0.8f), Vector3(2.5f, 0, 1.9f)}) {
    locomotion->UpdateTarget(t);
    for (int i = 0; i < 64 * 2; ++i) {
      Step();
      ASSERT_FALSE(InKitchen()) << "entered at " << Where().x << "," << Where().z;
    }
  }
}

TEST_F(NavMeshLocomotionTest, LegalStayIsReportedOncePerSecondWithACount) {
  StartRally({0.5f, 0, 1.2f}, {0, 1, -3});
  kitchen->bounced = true;
  RunSeconds(2.5);
  EXPECT_TRUE(InKitchen());
  const std::string line = "AI is in kitchen! Reason: BALL BOUNCED IN KITCHEN";
  EXPECT_EQ(log->Count(line), 3);
  EXPECT_EQ(log->Count("Repeated 49 more times: " + line), 2);
  EXPECT_EQ(log->Count("AI forcing exit from kitchen - no legal reason to stay"), 0);
}

TEST_F(NavMeshLocomotionTest, TargetBehindOnlyBackPedals) {
  StartRally({0, 0, 5}, {0, 1, -3});
  locomotion->UpdateTarget({0.5f, 0, 4});  // ahead: a destination 1 m beyond it, away from the ball
  EXPECT_NEAR(agent->destination().z, 5.f, 0.05f);
  EXPECT_FLOAT_EQ(agent->speed, 5.f);
  const Vector3 destination = agent->destination();
  const engine::Quaternion facing = ai->aiHit->transform()->rotation();
  locomotion->UpdateTarget({2, 0, 8});
  EXPECT_NEAR(agent->velocity().z, 5.f, 1e-4f);
  EXPECT_EQ(agent->destination(), destination);
  EXPECT_GT(engine::math::Angle(facing, ai->aiHit->transform()->rotation()), 0.f);
  const float before = Where().z;
  Step();
  EXPECT_NEAR(Where().z, before + 5.f / 64, 1e-3f);
}

TEST_F(NavMeshLocomotionTest, AnswersToThePlayersAimRunAtAnticipationSpeed) {
  StartRally({0, 0, 6}, {0, 1, -3});
  locomotion->UpdateTarget({1, 0, 5});
  EXPECT_FLOAT_EQ(agent->speed, 5.f);
  locomotion->RespondToPlayerAim({-2.5f, 0, 3});
  EXPECT_FLOAT_EQ(agent->speed, 4.f);
  const Vector3 destination = agent->destination();
  GameActions::BallWithTargetPosition({-2.5f, 0, 3});  // the same shot through the event hub
  EXPECT_FLOAT_EQ(agent->speed, 4.f);
  EXPECT_EQ(agent->destination(), destination);
  // Running: the animator hears the local velocity, forward positive towards the net.
  RunSeconds(0.3);
  EXPECT_GT(std::fabs(animator->GetFloat("ForwardSpeed")) + std::fabs(animator->GetFloat("Strafe")), 0.5f);
}

TEST_F(NavMeshLocomotionTest, ArrivedItFacesTheBall) {
  StartRally({0, 0, 6}, {4, 1, 6});
  locomotion->UpdateTarget(Where());
  RunSeconds(1.0);
  EXPECT_TRUE(locomotion->hasReachedTarget);
  EXPECT_TRUE(locomotion->shouldFaceCourt);
  const Vector3 forward = ai->aiHit->transform()->forward();
  EXPECT_GT(forward.x, 0.95f);
}

TEST_F(NavMeshLocomotionTest, TakesTheRefereeFromTheMatchAndLeavesOnExit) {
  StartRally({0, 0, 6}, {0, 1, -3});
  EXPECT_EQ(GameActions::OnBallHitByOwner.Count(), 1);
  EXPECT_EQ(GameActions::OnPlayerAimChanged.Count(), 1);
  ai->statemachine->RemoveState(BaseStateName::Locomotion);
  EXPECT_EQ(GameActions::OnBallHitByOwner.Count(), 0);
  EXPECT_EQ(GameActions::OnPlayerAimChanged.Count(), 0);
  agent->set_enabled(false);
  locomotion->MoveToTarget({0, 0, 4});
  EXPECT_TRUE(log->Has(engine::LogType::Error, "NavMeshAgent is not active or enabled"));
}

}  // namespace

namespace {

// The template can't point at the scene's referee: the state takes the match's, and its
// kitchen, bounce rule and opponent line drive the movement.
TEST_F(NavMeshLocomotionTest, TheMatchRefereeGivesTheKitchen) {
  DinkingManager* referee = content::BuildKitchenReferee();
  conductor->referee = referee;
  MakeOpponent({0.5f, 0, 1.2f});
  ball = LooseBall({0, 1, -3});
  Step();
  ai->SetAILocomotion();
  EXPECT_EQ(locomotion->dinkingManager.get(), referee);
  ASSERT_TRUE(locomotion->kitchen);
  RunSeconds(1.5);
  EXPECT_FALSE(referee->IsPointInKitchenBoundary(Where()));
  EXPECT_NEAR(Where().z, kSafeZ, 0.15f);
  referee->set_HasBallBouncedInKitchen(true);
  locomotion->UpdateTarget({0.5f, 0, 0.8f});
  EXPECT_NEAR(locomotion->target.z, 0.8f, 1e-5f);
  EXPECT_EQ(log->Count("AI entering kitchen: Ball bounced in kitchen - legal entry"), 1);
}

}  // namespace

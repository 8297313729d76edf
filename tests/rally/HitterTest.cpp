#include <gtest/gtest.h>

#include <cmath>

#include "content/Rally.h"
#include "engine/physics/SphereCollider.h"
#include "rally/GameActions.h"
#include "rally/MatchConductor.h"
#include "rally/RallySounds.h"
#include "rally/ShotManager.h"
#include "tests/rally/TestHitter.h"
#include "tests/support/FakeConductor.h"
#include "tests/support/TestRun.h"

using engine::Vector3;

namespace {

class HitterTest : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    RallySounds::racketHitHook = [this] { ++rackets; };
    content::BuildCourtColliders();
    manager = content::BuildShotManager();
  }
  TennisBall* Ball(Vector3 at) {
    auto* go = engine::Instantiate(*manager->ballPrefab);
    go->transform()->set_position(at);
    auto* ball = go->GetComponent<TennisBall>();
    manager->currentBall = ball;
    return ball;
  }
  double Now() const { return engine::Time::timeAsDouble(); }
  ShotManager* manager = nullptr;
  int rackets = 0;
};

TEST_F(HitterTest, SwingStrikeAndReArmFollowTheTimeline) {
  auto* hitter = MakeTestHitter("Hitter", {0, 0, -6}, {0, 1, -5}, {4, 2, 3});
  auto* ball = Ball({0, 1, -5});  // inside the zone
  Step(3);
  ASSERT_TRUE(hitter->ballIsTriggered);
  ASSERT_EQ(hitter->detected, 1);
  ASSERT_TRUE(hitter->CanExecuteHit());

  hitter->currentShotType = ShotType::Flat;
  const double swing = Now();
  hitter->ExecuteHit();
  EXPECT_EQ(hitter->swings.size(), 1u);
  EXPECT_FALSE(hitter->CanExecuteHit());
  double struck = -1, rearmed = -1;
  bool sawSecondEntry = false;
  for (int i = 0; i < 64 && rearmed < 0; ++i) {
    Step(1);
    if (struck < 0 && hitter->executed == 1) struck = Now();
    if (struck >= 0 && rearmed < 0 && !hitter->hasTriggeredHit) rearmed = Now();
    // 0.3 s in, another entry of the (now flying) ball is ignored.
    if (!sawSecondEntry && Now() - swing >= 0.3) {
      sawSecondEntry = true;
      ball->canBeHit = true;
      hitter->OnBallTriggerEnter(ball->GetComponent<engine::Collider>());
      EXPECT_EQ(hitter->detected, 1);
    }
  }
  // The first fixed step at or past 0.1 s, then the first at or past 0.5 s after the strike, as
  // seen from the frames that run them.
  const double step = engine::Time::fixedDeltaTime();
  EXPECT_GE(struck - swing, 0.1 - 1e-9);
  EXPECT_LT(struck - swing, 0.1 + step + kDt);
  EXPECT_GT(rearmed - struck, 0.5 - kDt);
  EXPECT_LT(rearmed - struck, 0.5 + step + kDt);
  EXPECT_EQ(rackets, 1);
  EXPECT_TRUE(ball->isMoving);
  EXPECT_EQ(ball->LastHitBy(), hitter);
  EXPECT_EQ(hitter->finalTargetPosition, Vector3(0));  // cleared by the re-arm
  EXPECT_EQ(hitter->currentShotType, ShotType::Volley);
}

TEST_F(HitterTest, SwingSideComesFromWorldX) {
  auto* hitter = MakeTestHitter("Hitter", {1, 0, 0}, {1, 1, 1}, {4, 2, 2});
  struct Case {
    Vector3 contact;
    HitterBase::ShotDirection side;
  } cases[] = {{{2, 1, 1}, HitterBase::ShotDirection::Right},
               {{1, 1, 1}, HitterBase::ShotDirection::Right},  // straight ahead
               {{0.99f, 1, 1}, HitterBase::ShotDirection::Left}};
  for (const auto& c : cases) {
    hitter->ballPositionAtHitTrigger = c.contact;
    EXPECT_EQ(hitter->DetermineHitDirection(), c.side);
  }
  // No contact point yet: the ball's own position decides.
  auto* ball = Ball({-3, 1, 5});
  hitter->currentBall = ball;
  hitter->ballPositionAtHitTrigger = Vector3(0);
  EXPECT_EQ(hitter->DetermineHitDirection(), HitterBase::ShotDirection::Left);
  EXPECT_EQ(hitter->ballPositionAtHitTrigger, Vector3(-3, 1, 5));
}

TEST_F(HitterTest, ServeRecordsNoHitterAndReportsItsLanding) {
  int serviceHits = 0;
  Vector3 aimHeard{-1};
  GameActions::OnServiceHit.AddFunction([&] { ++serviceHits; });
  GameActions::OnPlayerAimChanged.AddFunction([&](Vector3 p) { aimHeard = p; });
  auto* hitter = MakeTestHitter("Server", {1.5f, 0, -7}, {1.5f, 1, -6}, {3, 2, 2});
  hitter->target = {-1.5f, 0, 4};
  auto* hand = engine::GameObject::Create("Hand", hitter->transform());
  hand->transform()->set_localPosition({0.3f, 1.2f, 0.2f});
  auto* ball = Ball({0, 0, 0});
  ball->transform()->SetParent(hand->transform(), false);
  ball->transform()->set_localPosition(Vector3(0));
  auto* conductor = testing_support::FakeConductor::Make();
  conductor->ball = ball;
  hitter->currentBall = ball;
  Step(1);

  hitter->gameObject()->SendMessage("ServiceShotForBoth");  // as the serve clip's event does
  EXPECT_EQ(ball->transform()->parent(), nullptr);
  EXPECT_TRUE(ball->isMoving);
  EXPECT_EQ(ball->currentShot->shotType, ShotType::Flat);
  EXPECT_EQ(ball->LastHitBy(), nullptr);
  EXPECT_EQ(aimHeard, hitter->target);  // the player's serve tells the opponent where it goes
  EXPECT_TRUE(hitter->hasTriggeredHit);
  EXPECT_EQ(rackets, 1);
  while (ball->numberCourtBounces == 0 && Now() < 5) {
    EXPECT_EQ(serviceHits, 0);
    Step(1);
  }
  Step(1);
  EXPECT_EQ(serviceHits, 1);
  EXPECT_FALSE(hitter->hasTriggeredHit);
  EXPECT_EQ(hitter->executed, 0);  // a serve is not a strike

  // A served ball that stops without touching the court still announces the serve.
  ball->ResetProperties();
  hitter->currentBall = ball;
  ball->transform()->set_position({1.5f, 1.f, -7});
  hitter->ServiceShotForBoth();
  ball->isMoving = false;
  Step(2);  // a fixed step's look
  EXPECT_EQ(serviceHits, 2);
}

TEST_F(HitterTest, UnregisteredStrikeStillPlaysItsSequence) {
  auto* hitter = MakeTestHitter("Hitter", {0, 0, -6}, {0, 1, -5}, {4, 2, 3});
  auto* ball = Ball({0, 1, -5});
  Step(2);
  hitter->currentShotType = ShotType::Volley;  // no asset for it
  hitter->ExecuteHit();
  RunSeconds(0.2);
  EXPECT_EQ(log->Count("Shot type Volley not found in available shots!"), 1);
  EXPECT_EQ(hitter->executed, 1);
  EXPECT_EQ(rackets, 1);
  EXPECT_EQ(hitter->currentBall.get(), nullptr);
  EXPECT_FALSE(ball->isMoving);
  RunSeconds(0.5);
  EXPECT_FALSE(hitter->hasTriggeredHit);

  // Disabling re-arms at once.
  hitter->hasTriggeredHit = true;
  hitter->set_enabled(false);
  EXPECT_FALSE(hitter->hasTriggeredHit);
}

TEST_F(HitterTest, ZoneFiltersByExactTagAndNeedsAShotService) {
  auto* hitter = MakeTestHitter("Hitter", {0, 0, -6}, {0, 1, -5}, {4, 2, 3});
  auto* detector = hitter->colliderDetector.get();
  int passed = 0;
  detector->onTriggerEnter.AddFunction([&](engine::Collider*) { ++passed; });
  auto* ball = Ball({0, 1, -5});
  ball->gameObject()->set_tag("ball");  // not "Ball"
  Step(3);
  EXPECT_EQ(passed, 0);
  EXPECT_FALSE(hitter->ballIsTriggered);
  detector->tagsToDetect.clear();
  ball->gameObject()->set_tag("Ball");
  ball->transform()->set_position({0, 1, 5});
  Step(2);
  ball->transform()->set_position({0, 1, -5});
  Step(2);
  EXPECT_EQ(passed, 0);
  EXPECT_FALSE(hitter->IsAI());

  engine::Destroy(manager->gameObject());
  Step(1);
  MakeTestHitter("Lonely", {0, 0, 6}, {0, 1, 5}, {2, 2, 2});
  EXPECT_EQ(log->Count("No ShotManager found in scene for Lonely!"), 1);
}

class AIHittForTest : public TestHitter {};

TEST_F(HitterTest, IsAIReadsTheClassName) {
  auto* go = engine::GameObject::Create("Opponent");
  EXPECT_TRUE(go->AddComponent<AIHittForTest>()->IsAI());
}

}  // namespace

// The shot service may have made another ball current since the hitter saw its own (the ball
// machine does so with its next, still hidden ball): the strike launches the ball in the zone.
TEST_F(HitterTest, StrikeLaunchesTheBallTheHitterDetected) {
  auto* hitter = MakeTestHitter("Hitter", {0, 0, -6}, {0, 1, -5}, {4, 2, 3});
  auto* seen = Ball({0, 1, -5});
  Step(3);
  ASSERT_TRUE(hitter->ballIsTriggered);
  auto* next = Ball({0, 1, 7});  // now the service's current ball
  ASSERT_EQ(manager->currentBall.get(), next);
  hitter->currentShotType = ShotType::Flat;
  hitter->ExecuteHit();
  Step(10);
  EXPECT_TRUE(seen->isMoving);
  EXPECT_EQ(seen->LastHitBy(), hitter);
  EXPECT_FALSE(next->isMoving);
  EXPECT_EQ(next->LastHitBy(), nullptr);
}

#include "players/AiAim.h"
#include "rally/ShotZoneHighlighter.h"
#include "tests/players/OpponentFixture.h"
#include "tests/rally/TestHitter.h"

using engine::Vector3;
using opponent_test::OpponentTest;
using Kind = AIHitt::TargetKind;

namespace {

TEST(AIHittTargetRule, DrawsAgainstEachProbability) {
  struct Case {
    bool dinking;
    float r, randomP, dinkP;
    Kind expected;
  };
  const Case cases[] = {
      {true, 0.59f, 0.3f, 0.6f, Kind::Dink},       {true, 0.6f, 0.3f, 0.6f, Kind::Dink},
      {true, 0.61f, 0.3f, 0.6f, Kind::Strategic},  {true, 0.f, 0.3f, 0.f, Kind::Dink},
      {true, 0.01f, 0.3f, 0.f, Kind::Strategic},   {false, 0.29f, 0.3f, 0.6f, Kind::RandomCourt},
      {false, 0.3f, 0.3f, 0.6f, Kind::Strategic},  {false, 0.31f, 0.3f, 0.6f, Kind::Strategic},
      {false, 0.f, 0.f, 0.6f, Kind::Strategic},    {false, 0.f, 0.3f, 1.f, Kind::RandomCourt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dinking " << c.dinking << " r " << c.r);
    EXPECT_EQ(AIHitt::ChooseTarget(c.dinking, c.r, c.randomP, c.dinkP), c.expected);
  }
}

class AIHittTest : public OpponentTest {
 protected:
  AIHitt* hitter = nullptr;
  AiAim* aim = nullptr;
  ShotZoneHighlighter* zones = nullptr;
  TestHitter* player = nullptr;

  void SetUp() override {
    OpponentTest::SetUp();
    zones = content::BuildOpponentTargetArea();
    aim = content::BuildAiAim();
    player = MakeTestHitter("Player", {1, 0, -5}, {1, 1.25f, -4}, {4, 2.5f, 3});
    conductor->playerHit = player;
  }
  void Opponent(const Vector3& spot) {
    MakeOpponent(spot);
    hitter = ai->aiHit.get();
    hitter->aiAim = aim;
    ai->SetAiZone(zones->courtCollider.get());
  }
};

TEST_F(AIHittTest, StrategicTargetLiesBeyondThePlayer) {
  Opponent({0, 0, 6});
  TennisBall* ball = LooseBall({0, 1, 5});
  hitter->currentBall = ball;
  const Vector3 p = player->transform()->position();
  const Vector3 expected = p - engine::math::Normalized(Vector3(0, 1, 5) - p) * 0.8f;
  const Vector3 got = hitter->CalculateStrategicTarget();
  EXPECT_NEAR(engine::math::Distance(got, expected), 0.f, 1e-5f);
  EXPECT_NEAR(engine::math::Distance(got, p), 0.8f, 1e-5f);
  // Without a player the opponent plays anywhere on the player's half.
  conductor->playerHit.reset();
  const Vector3 random = hitter->CalculateStrategicTarget();
  EXPECT_TRUE(zones->courtCollider->bounds().Contains(random - Vector3(0, 1e-4f, 0)));
  EXPECT_LT(random.z, 0.f);
}

// A ball played to the opponent: zone entry at t, the announced landing point at t + 0.3, the
// strike at t + 0.4 to exactly that point, the marker there until 3.2 s after the strike.
TEST_F(AIHittTest, ReactionTimeline) {
  Opponent({0.5f, 0, 6});
  TennisBall* ball = LooseBall({0.5f, 1, -5});
  Step();
  GameActions::InvokeOnServiceHit();  // the point's serve has landed
  EXPECT_FALSE(hitter->isServiceState);
  double announcedAt = -1, struckAt = -1, enteredAt = -1;
  Vector3 announced(0);
  GameActions::TargetPositionForPlayer.AddFunction([&](Vector3 t) {
    announcedAt = engine::Time::timeAsDouble();
    announced = t;
  });
  GameActions::OnOpponentHitBall.AddFunction([&] { struckAt = engine::Time::timeAsDouble(); });
  shots->ExecuteShot(ShotType::Flat, ball->transform()->position(), {0.5f, 0, 6.5f}, 1.f, 0.f, player);
  for (int i = 0; i < 64 * 4 && struckAt < 0; ++i) {
    Step();
    if (enteredAt < 0 && hitter->ballIsTriggered) enteredAt = engine::Time::timeAsDouble();
  }
  ASSERT_GE(enteredAt, 0);
  ASSERT_GE(struckAt, 0);
  EXPECT_NEAR(announcedAt - enteredAt, 0.3, 1.5 / 64);
  EXPECT_NEAR(struckAt - enteredAt, 0.4, 1.5 / 64);
  EXPECT_EQ(ball->LastHitBy(), hitter);
  EXPECT_NEAR(ball->targetPosition.x, announced.x, 1e-4f);
  EXPECT_NEAR(ball->targetPosition.z, announced.z, 1e-4f);
  EXPECT_LT(announced.z, 0.f);
  ASSERT_TRUE(aim->gameObject()->activeSelf());
  EXPECT_EQ(aim->transform()->position(), announced);
  RunSeconds(3.1);
  EXPECT_TRUE(aim->gameObject()->activeSelf());
  RunSeconds(0.15);
  EXPECT_FALSE(aim->gameObject()->activeSelf());
  EXPECT_EQ(log->Count("AI cannot perform shot: conditions not met"), 0);
}

TEST_F(AIHittTest, ServePhaseIgnoresTheBallAndTheServeRaisesNothing) {
  runtime->currentServicePosition = ServicePosition::RightCourt;
  Opponent({-1.5f, 0, 6.5f});
  TennisBall* ball = BallInHand();
  int announced = 0, struck = 0;
  GameActions::TargetPositionForPlayer.AddFunction([&](Vector3) { ++announced; });
  GameActions::OnOpponentHitBall.AddFunction([&] { ++struck; });
  Step();
  hitter->OnBallDetected();  // a ball seen while serving starts no reaction
  ai->SetAIService();
  for (int i = 0; i < 64 * 3 && !ball->isMoving; ++i) Step();
  ASSERT_TRUE(ball->isMoving);
  EXPECT_EQ(ball->LastHitBy(), nullptr);
  EXPECT_TRUE(aim->gameObject()->activeSelf());
  EXPECT_EQ(aim->transform()->position().z, ball->targetPosition.z);
  EXPECT_LT(ball->targetPosition.z, 0.f);
  RunSeconds(3.0);
  EXPECT_FALSE(hitter->isServiceState);  // the serve landed
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(struck, 0);
  EXPECT_EQ(log->Count("AI cannot perform shot: conditions not met"), 0);
}

TEST_F(AIHittTest, SecondEntryDuringAPendingHitOnlyWarns) {
  Opponent({0, 0, 6});
  TennisBall* ball = LooseBall({0, 1.2f, 1.f});  // outside the zone: the test plays the entries
  Step();
  GameActions::InvokeOnServiceHit();
  hitter->currentBall = ball;
  hitter->OnBallDetected();
  RunSeconds(0.1);
  hitter->OnBallDetected();
  RunSeconds(0.35);
  EXPECT_EQ(log->Count("AI cannot perform shot: conditions not met"), 1);
  EXPECT_TRUE(hitter->hasTriggeredHit);
  // Disabled, the hitter drops its ball, its routines and its marker.
  hitter->set_enabled(false);
  EXPECT_FALSE(aim->gameObject()->activeSelf());
  EXPECT_EQ(hitter->currentBall, nullptr);
  EXPECT_FALSE(hitter->hasTriggeredHit);
  EXPECT_EQ(engine::Routines::CountRunning(hitter), 0);
}

TEST_F(AIHittTest, InterceptTimeIsScaledAndClamped) {
  Opponent({0, 0, 6});
  EXPECT_FLOAT_EQ(hitter->CalculateInterceptTime(), 0.16f);  // no ball: 0.2 x 0.8
  TennisBall* ball = LooseBall({0, 1, 3});
  hitter->currentBall = ball;
  hitter->ballPositionAtHitTrigger = {0, 1, 20};
  EXPECT_FLOAT_EQ(hitter->CalculateInterceptTime(), 0.56f);  // the base's 0.7 x 0.8
  EXPECT_TRUE(hitter->IsAI());
}

}  // namespace

namespace {

// Each display starts its own timer: two shots 1 s apart, and the first one's timer hides the
// marker 2.2 s after the second was shown.
TEST_F(AIHittTest, EarlierMarkerTimerHidesALaterShot) {
  Opponent({0, 0, 6});
  Step();
  hitter->ShowTargetSprite({1, 0, -3});
  RunSeconds(1.0);
  hitter->ShowTargetSprite({-1, 0, -4});
  EXPECT_EQ(aim->transform()->position(), Vector3(-1, 0, -4));
  RunSeconds(2.1);
  EXPECT_TRUE(aim->gameObject()->activeSelf());
  RunSeconds(0.15);
  EXPECT_FALSE(aim->gameObject()->activeSelf());
  // Without a marker nothing is shown and nothing fails.
  hitter->aiAim.reset();
  hitter->ShowTargetSprite({0, 0, -2});
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

}  // namespace

namespace {

// A serve that came into the zone before it landed is played once the landing ends the serve
// phase: otherwise most serves would go unreturned and the server could never lose one.
TEST_F(AIHittTest, BallInsideTheZoneWhenTheServeLandsIsPlayedOnce) {
  Opponent({0, 0, 6});
  LooseBall({0, 1.2f, 5.f});
  RunSeconds(0.2);
  EXPECT_TRUE(hitter->ballIsTriggered);
  int announced = 0;
  GameActions::TargetPositionForPlayer.AddFunction([&](Vector3) { ++announced; });
  GameActions::InvokeOnServiceHit();
  RunSeconds(1.0);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(log->Count("AI cannot perform shot: conditions not met"), 0);
}

// Outside the zone when the serve lands: nothing happens until the ball enters.
TEST_F(AIHittTest, BallOutsideTheZoneWhenTheServeLandsWaitsForItsEntry) {
  Opponent({0, 0, 6});
  LooseBall({0, 1.2f, -5.f});
  RunSeconds(0.2);
  EXPECT_FALSE(hitter->ballIsTriggered);
  int announced = 0;
  GameActions::TargetPositionForPlayer.AddFunction([&](Vector3) { ++announced; });
  GameActions::InvokeOnServiceHit();
  RunSeconds(1.0);
  EXPECT_EQ(announced, 0);
  EXPECT_FALSE(hitter->hasTriggeredHit);
}

}  // namespace

namespace {

// Aimed at the zone in play: a serve into the box shown, a rally ball into the player's half, even
// when the player stands behind the baseline (0.8 m beyond it would be out).
TEST_F(AIHittTest, TargetsStayInTheZoneInPlay) {
  Opponent({0, 0, 6});
  hitter->currentBall = LooseBall({0, 1, 5});
  player->transform()->set_position({2.9f, 0, -7.2f});
  for (int zone : {0, 1, ShotZoneHighlighter::kRallyZone}) {
    zones->ServiceAreaToSet(zone);
    Vector3 lo, hi;
    ASSERT_TRUE(zones->ShownZone(lo, hi));
    for (int draw = 0; draw < 20; ++draw) {
      hitter->hasCalculatedTarget = false;
      const Vector3 t = hitter->GetTargetPosition();
      EXPECT_GE(t.x, lo.x + hitter->inPlayMargin - 1e-4f) << zone;
      EXPECT_LE(t.x, hi.x - hitter->inPlayMargin + 1e-4f) << zone;
      EXPECT_GE(t.z, lo.z + hitter->inPlayMargin - 1e-4f) << zone;
      EXPECT_LE(t.z, hi.z - hitter->inPlayMargin + 1e-4f) << zone;
    }
  }
}

}  // namespace

/*
 * Flies balls built from the game's template and checks launch, bounces, events, sounds and
 * drawing. Hit sets the launch velocity, and fixed steps then move the ball and look for contacts.
 * A court contact raises OnBounce, then the count goes up, and on the first one OnBallHitCourt
 * follows; the fixture tallies the rally events in heard. Run::Reset drops the scene and the
 * listeners, so a test that calls it registers content and the listeners it needs again. After a
 * finished flight a ball needs ResetProperties before it can be hit again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Rally.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "rally/GameActions.h"
#include "rally/RallySounds.h"
#include "rally/Shot.h"
#include "rally/ShotTypeData.h"
#include "rally/TennisBall.h"
#include "tests/support/TestRun.h"

using engine::Vector3;

namespace {

// Counts of the ball's rally events and sounds.
struct Heard {
  int hitCourt = 0, rallyEnd = 0, stopped = 0, sounds = 0;
};

class TennisBallTest : public testing_support::RunTest {
 public:
  void SetUp() override {
    RunTest::SetUp();
    GameActions::OnBallHitCourt.AddFunction([this] { ++heard.hitCourt; });
    GameActions::OnTwoGroundBounces.AddFunction([this] { ++heard.rallyEnd; });
    GameActions::OnBallStopped.AddFunction([this] { ++heard.stopped; });
    RallySounds::ballBounceHook = [this] { ++heard.sounds; };
  }
  // The top of the box lies at centre.y + size.y / 2, so the Ground boxes below, at -0.501 with
  // height 1, end at -0.001.
  engine::GameObject* Box(const char* name, int layer, Vector3 centre, Vector3 size) {
    auto* go = engine::GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(centre);
    go->AddComponent<engine::BoxCollider>()->size = size;
    return go;
  }
  // A court that covers everything, top at y = 0.
  void WideCourt() { Box("Court", content::layers::Court, {0, -0.05f, 0}, {60, 0.1f, 60}); }
  TennisBall* NewBall() {
    auto* go = engine::Instantiate(*engine::Resources::Load<engine::Template>(content::kBallTemplate));
    auto* ball = go->GetComponent<TennisBall>();
    Step(1);  // its first frame takes the radius
    return ball;
  }
  static Shot MakeShot(ShotType type, float travel, Vector3 bounceDirection = {0, 1, 0}) {
    Shot s;
    s.shotType = type;
    s.travelTime = travel;
    s.peakHeight = 2.f;
    s.bounceDirection = bounceDirection;
    s.baseBounceDistance = 3.f;
    s.bounceTravelTime = 0.8f;
    return s;
  }
  // Tests done before each step and gives up silently after the given game time, so callers must
  // assert the outcome themselves.
  void RunUntil(const std::function<bool()>& done, double seconds = 20.0, double dt = kDt) {
    for (double t = 0; t < seconds && !done(); t += dt) Step(1, dt);
  }
  Heard heard;
};

TEST_F(TennisBallTest, LaunchExampleHoldsToThePrintedDigits) {
  auto* ball = NewBall();
  ball->courtHeight = 0.1106f;
  const Shot base(ShotTypeData{});                // travel 1 s
  const Shot shot(base, 1.f, 0.f);                // power 1: 1 / 0.7 = 1.4286 s
  // The target height 3 is replaced by courtHeight. With T = 1.4286 s and gravity -9.81, z needs
  // 10 / T = 7.0 m/s, and y needs (0.1106 - 1) / T + 9.81 * T / 2 = -0.6226 + 7.0071 = 6.385 m/s.
  ASSERT_TRUE(ball->Hit(&shot, {0, 1, -5}, {0, 3, 5}, nullptr));
  EXPECT_NEAR(ball->currentTravelTime, 1.4286f, 1e-4f);
  EXPECT_NEAR(ball->velocity.x, 0.f, 1e-6f);
  EXPECT_NEAR(ball->velocity.y, 6.385f, 5e-4f);
  EXPECT_NEAR(ball->velocity.z, 7.0f, 5e-4f);
  EXPECT_EQ(ball->targetPosition, Vector3(0, 0.1106f, 5));
  EXPECT_EQ(ball->initialDirection.y, 0.f);
  EXPECT_TRUE(ball->isMoving);
  EXPECT_TRUE(ball->canBeHit);
  EXPECT_EQ(ball->LastHitBy(), nullptr);
}

TEST_F(TennisBallTest, FlatBounceExampleHoldsToThePrintedDigits) {
  WideCourt();
  auto* ball = NewBall();
  const Shot flat = MakeShot(ShotType::Flat, 1.f, {0, 0, 1});
  // A hair above the court, arriving at (0, -5, 7).
  ASSERT_TRUE(ball->Hit(&flat, {0, TennisBall::kCastRadiusFactor * 0.037f + 1e-5f, 0}, {0, 0, 5}, nullptr));
  // Set after Hit, which computes a velocity of its own, so that the arrival is known: a fall of
  // 0.00001 m adds next to nothing to the 5 m/s.
  ball->velocity = {0, -5.f, 7};
  Vector3 left(0);
  // Read inside the event, which comes after the bounce velocity is set; by the time Step returns,
  // gravity may already have changed it.
  GameActions::OnBallHitCourt.AddFunction([&] { left = ball->velocity; });
  Step(2);  // at least one fixed step
  ASSERT_EQ(ball->numberCourtBounces, 1);
  EXPECT_NEAR(left.x, 0.f, 1e-4f);
  // The ball keeps 0.6 of its speed, sqrt(25 + 49) = 8.602 down to 5.161 m/s, and leaves flatter
  // than a mirror bounce: 2.911 / 4.262 = 0.683 against 5 / 7 = 0.714.
  EXPECT_NEAR(left.y, 2.911f, 1e-3f);
  EXPECT_NEAR(left.z, 4.262f, 1e-3f);
  EXPECT_NEAR(ball->startPosition.y, ball->ballRadius, 1e-4f);
  EXPECT_NEAR(ball->ballRadius, 0.037f, 1e-6f);
}

// Where the cast sphere of a ball launched from `start` with `v` first touches a court whose top
// is at height 0, on the exact arc.
static Vector3 ExactTouch(Vector3 start, Vector3 v, float gravity, float castRadius) {
  // start.y + v.y t + g t^2 / 2 = castRadius, the later root (coming down).
  const float a = 0.5f * gravity, b = v.y, c = start.y - castRadius;
  // gravity is negative, so a is too, and the minus sign before the root gives the later time. For
  // b = 6.385, c = 1 and gravity -9.81 the root is 7.771, so t = -14.156 / -9.81 = 1.443 s; the
  // plus sign would give -0.141 s, before the launch.
  const float t = (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
  return {start.x + v.x * t, castRadius, start.z + v.z * t};
}

TEST_F(TennisBallTest, LandsWhereTheExactArcTouchesTheCourtAtAnyFrameRate) {
  WideCourt();
  struct Case {
    Vector3 start, target;
    float travel;
    ShotType type;
  } cases[] = {
      {{0, 1, -6.7f}, {0, 0, 4.5f}, 1.4286f, ShotType::Flat},  // from the baseline, deep
      {{1.5f, 1, -7}, {-1.5f, 0, 4.5f}, 0.9f, ShotType::Slice},
      {{0, 0.6f, -2.3f}, {0, 0, 1}, 1.0f, ShotType::Dink},
      {{-2, 0.8f, 6}, {2, 1, -3}, 1.1f, ShotType::DropOrLob},  // target 1 m high
      {{0, 1, 0}, {0, 0, 0}, 0.8f, ShotType::Flat},            // same spot: straight up and down
  };
  // The headless step, then the frame rates of windows.
  const double steps[] = {kDt, 1.0 / 20, 1.0 / 30, 1.0 / 60, 1.0 / 144};
  // Five flights at five step lengths. At 7 m/s a frame of 1/20 s covers 0.35 m, so a contact
  // taken from the end of a frame instead of the point on the arc could miss the 1 cm tolerance by
  // far.
  for (const auto& c : cases) {
    std::vector<Vector3> seconds;  // each frame rate's second court contact
    for (double dt : steps) {
      SCOPED_TRACE(testing::Message() << 1.0 / dt << " fps from z = " << c.start.z << " to z = " << c.target.z);
      auto* ball = NewBall();
      const Shot shot = MakeShot(c.type, c.travel, {0, 0, 1});
      ASSERT_TRUE(ball->Hit(&shot, c.start, c.target, nullptr));
      const Vector3 touch = ExactTouch(c.start, ball->velocity, ball->gravity, TennisBall::kCastRadiusFactor * ball->ballRadius);
      RunUntil([&] { return ball->numberCourtBounces >= 1; }, 5, dt);
      ASSERT_EQ(ball->numberCourtBounces, 1);
      // The bounce's leg starts one radius above the contact.
      const Vector3 first = ball->startPosition;
      EXPECT_NEAR(first.x, touch.x, 0.01f);
      EXPECT_NEAR(first.z, touch.z, 0.01f);
      EXPECT_NEAR(first.y, ball->ballRadius, 1e-4f);
      RunUntil([&] { return ball->numberCourtBounces >= 2; }, 5, dt);
      ASSERT_EQ(ball->numberCourtBounces, 2);
      seconds.push_back(ball->startPosition);
      engine::Destroy(ball->gameObject());
      Step(1);
    }
    // The bounce flies the rest of its frame: the next contact does not depend on the frame rate.
    for (const Vector3& p : seconds) {
      EXPECT_NEAR(p.x, seconds[0].x, 0.01f) << "from z = " << c.start.z;
      EXPECT_NEAR(p.z, seconds[0].z, 0.01f) << "from z = " << c.start.z;
    }
  }
}

TEST_F(TennisBallTest, EventSequencePerScenario) {
  using engine::LayerMask;
  // court and ground are the ball's own counts, the next three the events heard. A ground of -1
  // stands for at least two bounces.
  struct Expect {
    int court, ground, hitCourt, rallyEnd, stopped;
    bool canBeHit, isMoving;
  };
  struct Scenario {
    const char* name;
    std::function<void(TennisBallTest&, TennisBall*)> launch;
    std::function<bool(TennisBall*)> until;
    Expect expect;
  };
  const Scenario scenarios[] = {
      {"court then court",
       [](TennisBallTest& t, TennisBall* b) {
         // The first court contact raises OnBallHitCourt; the second ends the rally and makes the
         // ball unhittable, but it keeps moving.
         t.WideCourt();
         const Shot s = MakeShot(ShotType::Flat, 1.f);
         b->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
       },
       [](TennisBall* b) { return b->numberCourtBounces >= 2; },
       {2, 0, 1, 1, 0, false, true}},
      {"ground first",
       [](TennisBallTest& t, TennisBall* b) {
         // Ground before any court contact ends the rally at once; the later bounces raise no
         // further rally event until the ball stops.
         t.Box("Ground", content::layers::Ground, {0, -0.501f, 0}, {60, 1, 60});
         const Shot s = MakeShot(ShotType::Flat, 1.f);
         b->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
       },
       [](TennisBall* b) { return !b->isMoving; },
       {0, -1, 0, 1, 1, false, false}},
      {"wall, court, court",
       [](TennisBallTest& t, TennisBall* b) {
         t.WideCourt();
         // The near face is at z = 0.4, in the ball's path from -4 to 4. The wall goes into
         // bounceLayers but into neither count, so two court contacts are still needed to end the
         // rally.
         t.Box("Wall", content::layers::Wall, {0, 1.5f, 0.5f}, {10, 3, 0.2f});
         const Shot s = MakeShot(ShotType::Flat, 1.f);
         b->Hit(&s, {0, 1, -4}, {0, 0, 4}, nullptr);
       },
       [](TennisBall* b) { return b->numberCourtBounces >= 2; },
       {2, 0, 1, 1, 0, false, true}},
      {"four court contacts",
       [](TennisBallTest& t, TennisBall* b) {
         t.WideCourt();
         const Shot s = MakeShot(ShotType::Dink, 1.f);
         b->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
       },
       [](TennisBall* b) { return !b->isMoving; },
       {4, 0, 1, 1, 1, false, false}},
      {"a slow second contact",
       [](TennisBallTest& t, TennisBall* b) {
         t.WideCourt();
         const Shot s = MakeShot(ShotType::Flat, 1.f);
         b->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
         // After the first bounce the ball drops straight back at about 0.56 m/s, below a raised
         // threshold.
         GameActions::OnBallHitCourt.AddFunction([b] {
           if (b->numberCourtBounces != 1) return;
           // Falling 3 mm from 0.5 m/s gives sqrt(0.25 + 2 * 9.81 * 0.003) = 0.556 m/s, under the
           // threshold of 1. The contact must still count and end the rally, although the ball
           // stops on it.
           b->minBounceVelocity = 1.f;
           b->transform()->set_position({0, TennisBall::kCastRadiusFactor * b->ballRadius + 0.003f, 0});
           b->velocity = {0, -0.5f, 0};
         });
       },
       [](TennisBall* b) { return !b->isMoving; },
       {2, 0, 1, 1, 1, false, false}},
      {"a slow first ground contact",
       [](TennisBallTest& t, TennisBall* b) {
         t.Box("Ground", content::layers::Ground, {0, -0.501f, 0}, {60, 1, 60});
         const Shot s = MakeShot(ShotType::Flat, 1.f);
         b->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
         // It drops off the court's edge onto the ground, too slow to bounce there (about 0.25 m/s).
         b->transform()->set_position({0, TennisBall::kCastRadiusFactor * b->ballRadius + 0.002f, 0});
         // The fall is 3 mm, 2 plus the 1 mm by which the ground lies below 0: sqrt(0.01 + 0.0589)
         // = 0.262 m/s. One contact both ends the rally and stops the ball.
         b->velocity = {0.1f, -0.1f, 0};
       },
       [](TennisBall* b) { return !b->isMoving; },
       {0, 1, 0, 1, 1, false, false}},
  };
  for (const auto& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    // Each scenario starts from an empty run. The counters registered in SetUp go with the old run
    // and are added again, or nothing would be heard.
    engine::Run::Reset();
    content::RegisterAll();
    heard = {};
    GameActions::OnBallHitCourt.AddFunction([this] { ++heard.hitCourt; });
    GameActions::OnTwoGroundBounces.AddFunction([this] { ++heard.rallyEnd; });
    GameActions::OnBallStopped.AddFunction([this] { ++heard.stopped; });
    TennisBall* ball = NewBall();
    sc.launch(*this, ball);
    RunUntil([&] { return sc.until(ball); });
    EXPECT_EQ(ball->numberCourtBounces, sc.expect.court);
    if (sc.expect.ground >= 0) {
      EXPECT_EQ(ball->groundBounceCount, sc.expect.ground);
    } else {
      EXPECT_GE(ball->groundBounceCount, 2);  // it kept bouncing after ending the rally
    }
    EXPECT_EQ(heard.hitCourt, sc.expect.hitCourt);
    EXPECT_EQ(heard.rallyEnd, sc.expect.rallyEnd);
    EXPECT_EQ(heard.stopped, sc.expect.stopped);
    EXPECT_EQ(ball->canBeHit, sc.expect.canBeHit);
    EXPECT_EQ(ball->isMoving, sc.expect.isMoving);
    if (std::string(sc.name) == "wall, court, court") {
      ASSERT_GE(ball->bounceLayers.size(), 3u);
      EXPECT_EQ(ball->bounceLayers[0], "Wall");
      EXPECT_EQ(ball->bounceLayers[1], "Court");
    }
  }
}

TEST_F(TennisBallTest, ListenersHearAContactBeforeItsCountChanges) {
  WideCourt();
  auto* ball = NewBall();
  std::vector<int> countsHeard;
  TennisBall::OnBounce.AddFunction([&](std::string layer) {
    EXPECT_EQ(layer, "Court");
    // The count still excludes the contact being reported, hence 0 to 3 for four contacts.
    // OnBallHitCourt is the other way round: it comes later and sees the new count.
    countsHeard.push_back(ball->numberCourtBounces);
    if (countsHeard.size() == 1) {
      EXPECT_EQ(heard.hitCourt, 0);
    }
  });
  const Shot s = MakeShot(ShotType::Dink, 1.f);
  ball->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
  RunUntil([&] { return !ball->isMoving; });
  EXPECT_EQ(countsHeard, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TennisBallTest, SoundsRespectTheCooldownAndTheGroundSoundsOncePerFlight) {
  WideCourt();
  auto* ball = NewBall();
  RunSeconds(0.5);  // past the first cooldown of the game's clock
  ball->soundCooldown = 100.f;
  const Shot s = MakeShot(ShotType::Dink, 1.f);
  ball->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
  RunUntil([&] { return !ball->isMoving; });
  EXPECT_EQ(heard.sounds, 0);  // the clock never got 100 s past the last sound (0)

  heard.sounds = 0;
  ball->soundCooldown = 0.f;
  // The finished flight left canBeHit false, and Hit would refuse without this.
  ball->ResetProperties();
  ball->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
  RunUntil([&] { return !ball->isMoving; });
  EXPECT_EQ(heard.sounds, 3);  // the fourth contact is too slow to sound

  engine::Run::Reset();
  content::RegisterAll();
  heard = {};
  RallySounds::ballBounceHook = [this] { ++heard.sounds; };
  Box("Ground", content::layers::Ground, {0, -0.501f, 0}, {60, 1, 60});
  ball = NewBall();
  RunSeconds(0.5);
  ball->soundCooldown = 0.f;
  ball->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
  RunUntil([&] { return !ball->isMoving; });
  // Even with no cooldown, three or more ground bounces give a single sound.
  EXPECT_GE(ball->groundBounceCount, 3);
  EXPECT_EQ(heard.sounds, 1);
}

TEST_F(TennisBallTest, RallyEndIsRaisedOncePerBallLifeAcrossResets) {
  WideCourt();
  auto* ball = NewBall();
  const Shot s = MakeShot(ShotType::Flat, 1.f);
  for (int flight = 0; flight < 2; ++flight) {
    ball->ResetProperties();
    EXPECT_TRUE(ball->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr));
    RunUntil([&] { return !ball->isMoving; });
  }
  // ResetProperties leaves this flag set, so the second flight ends without raising the rally's
  // end again, while the first court contact and the stop are reported on both flights. Hearing
  // the end of another rally takes a new ball.
  EXPECT_TRUE(ball->_isEventSubscribe);
  EXPECT_EQ(heard.rallyEnd, 1);
  EXPECT_EQ(heard.stopped, 2);
  EXPECT_EQ(heard.hitCourt, 2);
  EXPECT_TRUE(ball->courtHeightSet);
}

TEST_F(TennisBallTest, RefusedLaunchesLeaveTheBallAlone) {
  auto* ball = NewBall();
  EXPECT_FALSE(ball->Hit(nullptr, {0, 1, 0}, {0, 0, 5}, nullptr));
  // A zero travel time would divide the distance by zero. The null shot and this one log a single
  // error between them.
  const Shot instant = MakeShot(ShotType::Flat, 0.f);
  EXPECT_FALSE(ball->Hit(&instant, {0, 1, 0}, {0, 0, 5}, nullptr));
  EXPECT_EQ(log->Count(engine::LogType::Error), 1);
  ball->canBeHit = false;
  const Shot ok = MakeShot(ShotType::Flat, 1.f);
  EXPECT_FALSE(ball->Hit(&ok, {0, 1, 0}, {0, 0, 5}, nullptr));
  EXPECT_FALSE(ball->isMoving);
  EXPECT_EQ(ball->velocity, Vector3(0));
  ball->set_SimulationSpeed(5.f);
  EXPECT_EQ(ball->SimulationSpeed(), 2.f);
  ball->set_SimulationSpeed(0.f);
  EXPECT_EQ(ball->SimulationSpeed(), 0.1f);
}

TEST_F(TennisBallTest, GrazingBounceLeavesAtTheVerticalFloor) {
  WideCourt();
  auto* ball = NewBall();
  const Shot flat = MakeShot(ShotType::Flat, 1.f);
  ASSERT_TRUE(ball->Hit(&flat, {0, TennisBall::kCastRadiusFactor * 0.037f + 1e-5f, 0}, {0, 0, 5}, nullptr));
  // So slow a fall would leave almost no upward speed after the bounce; the vertical part is
  // raised to exactly minBounceVelocity.
  ball->velocity = {0, -0.05f, 7};
  float left = 0.f;
  // OnBallHitCourt comes once per flight, so a second touch in the same step cannot overwrite
  // left.
  GameActions::OnBallHitCourt.AddFunction([&] { left = ball->velocity.y; });
  Step(2);  // at least one fixed step; so low a hop may touch down again in it
  ASSERT_GE(ball->numberCourtBounces, 1);
  EXPECT_EQ(left, ball->minBounceVelocity);
}

}  // namespace

namespace {

// The ball keeps to the fixed step, but what is drawn moves on every frame of a fast display,
// on the same arc, and never through the court.
TEST_F(TennisBallTest, TheDrawnBallMovesEveryFrameOnTheArc) {
  WideCourt();
  auto* ball = NewBall();
  engine::Transform* drawn = ball->visual.get();
  ASSERT_NE(drawn, nullptr);
  EXPECT_NE(drawn->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr);
  const Shot shot = MakeShot(ShotType::Flat, 1.f);
  ASSERT_TRUE(ball->Hit(&shot, {0, 1, -6}, {0, 0, 0}, nullptr));
  const Vector3 v0 = ball->velocity;
  const double start = engine::Time::timeAsDouble();
  Vector3 last = drawn->position();
  int frames = 0, stills = 0;
  while (ball->numberCourtBounces == 0 && frames < 1000) {
    Step(1, 1.0 / 144);
    ++frames;
    if (ball->numberCourtBounces > 0) break;
    const Vector3 p = drawn->position();
    stills += p == last;
    last = p;
    // On the launch's arc at the frame's time (the fixed clock lags it by under a step).
    const float t = static_cast<float>(engine::Time::timeAsDouble() - start);
    // A travel time of 1 s over 6 m makes v0.z 6 m/s, so the tolerance is 6 * 0.021 = 0.126 m.
    EXPECT_NEAR(p.z, -6.f + v0.z * t, v0.z * 0.021f);
    EXPECT_GE(p.y, TennisBall::kCastRadiusFactor * ball->ballRadius - 1e-4f);
  }
  // Frames this short can pass without a fixed step, and a mesh that merely copied the ball's
  // position would stand still in them.
  EXPECT_EQ(stills, 0);
  EXPECT_GT(frames, 100);
  // At rest it sits on the ball itself.
  RunUntil([&] { return !ball->isMoving; });
  Step(1);
  EXPECT_EQ(drawn->position(), ball->transform()->position());
}

}  // namespace

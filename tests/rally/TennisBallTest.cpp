#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Rally.h"
#include "engine/physics/BoxCollider.h"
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
  ASSERT_TRUE(ball->Hit(&flat, {0, 0.06f, 0}, {0, 0, 5}, nullptr));
  // Arrives at (0, -5, 7) once this frame's gravity is added.
  ball->velocity = {0, -5.f - ball->gravity * static_cast<float>(kDt), 7};
  Step(1);
  ASSERT_EQ(ball->numberCourtBounces, 1);
  EXPECT_NEAR(ball->velocity.x, 0.f, 1e-4f);
  EXPECT_NEAR(ball->velocity.y, 2.911f, 1e-3f);
  EXPECT_NEAR(ball->velocity.z, 4.262f, 1e-3f);
  EXPECT_NEAR(ball->transform()->position().y, ball->ballRadius, 1e-4f);
  EXPECT_NEAR(ball->ballRadius, 0.037f, 1e-6f);
}

TEST_F(TennisBallTest, LandsOnTheTargetWithinTheFrameStepBound) {
  WideCourt();
  struct Case {
    Vector3 start, target;
    float travel;
  } cases[] = {
      {{0, 1, -6}, {0, 0, 4}, 1.4286f},      {{1.5f, 1, -7}, {-1.5f, 0, 4.5f}, 0.9f},
      {{0, 0.6f, -2.3f}, {0, 0, 1}, 1.0f},   {{-2, 0.8f, 6}, {2, 1, -3}, 1.1f},  // target 1 m high
      {{0, 1, 0}, {0, 0, 0}, 0.8f},          // same spot: straight up and down
  };
  for (double fps : {30.0, 60.0, 144.0}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << fps << " fps from " << c.start.z << " to " << c.target.z);
      auto* ball = NewBall();
      const Shot shot = MakeShot(ShotType::Flat, c.travel);
      ASSERT_TRUE(ball->Hit(&shot, c.start, c.target, nullptr));
      const Vector3 v0 = ball->velocity;
      const double dt = 1.0 / fps;
      double flown = 0;
      while (ball->numberCourtBounces == 0 && flown < 5) {
        Step(1, dt);
        flown += dt;
      }
      ASSERT_EQ(ball->numberCourtBounces, 1);
      // Semi-implicit steps fall 0.5 g T dt below the exact arc, and the contact comes one ball
      // radius early: both land short by that height over the final sink rate, plus one step.
      const float T = c.travel;
      const float sink = std::fabs(v0.y + ball->gravity * T);
      const float horizontal = std::hypot(v0.x, v0.z);
      const float bound = horizontal * ((0.5f * 9.81f * T * dt + ball->ballRadius) / sink + dt) + 1e-3f;
      const Vector3 p = ball->transform()->position();
      EXPECT_LE(std::hypot(p.x - c.target.x, p.z - c.target.z), bound);
      EXPECT_NEAR(flown, T, 0.5f * 9.81f * T * dt / sink + ball->ballRadius / sink + 2 * dt);
      engine::Destroy(ball->gameObject());
    }
  }
}

TEST_F(TennisBallTest, EventSequencePerScenario) {
  using engine::LayerMask;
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
         t.WideCourt();
         const Shot s = MakeShot(ShotType::Flat, 1.f);
         b->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
       },
       [](TennisBall* b) { return b->numberCourtBounces >= 2; },
       {2, 0, 1, 1, 0, false, true}},
      {"ground first",
       [](TennisBallTest& t, TennisBall* b) {
         t.Box("Ground", content::layers::Ground, {0, -0.501f, 0}, {60, 1, 60});
         const Shot s = MakeShot(ShotType::Flat, 1.f);
         b->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
       },
       [](TennisBall* b) { return !b->isMoving; },
       {0, -1, 0, 1, 1, false, false}},
      {"wall, court, court",
       [](TennisBallTest& t, TennisBall* b) {
         t.WideCourt();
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
         // After the first bounce the ball drops straight back at 0.5 m/s, below a raised threshold.
         GameActions::OnBallHitCourt.AddFunction([b] {
           if (b->numberCourtBounces != 1) return;
           b->minBounceVelocity = 1.f;
           b->transform()->set_position({0, TennisBall::kCastRadiusFactor * b->ballRadius + 0.003f, 0});
           b->velocity = {0, -0.5f - b->gravity * static_cast<float>(kDt), 0};
         });
       },
       [](TennisBall* b) { return !b->isMoving; },
       {2, 0, 1, 1, 1, false, false}},
      {"a slow first ground contact",
       [](TennisBallTest& t, TennisBall* b) {
         t.Box("Ground", content::layers::Ground, {0, -0.501f, 0}, {60, 1, 60});
         const Shot s = MakeShot(ShotType::Flat, 1.f);
         b->Hit(&s, {0, 1, -6}, {0, 0, 0}, nullptr);
         // It drops off the court's edge onto the ground, too slow to bounce there.
         b->transform()->set_position({0, TennisBall::kCastRadiusFactor * b->ballRadius + 0.003f, 0});
         b->velocity = {0.1f, -0.2f - b->gravity * static_cast<float>(kDt), 0};
       },
       [](TennisBall* b) { return !b->isMoving; },
       {0, 1, 0, 1, 1, false, false}},
  };
  for (const auto& sc : scenarios) {
    SCOPED_TRACE(sc.name);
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
  EXPECT_TRUE(ball->_isEventSubscribe);
  EXPECT_EQ(heard.rallyEnd, 1);
  EXPECT_EQ(heard.stopped, 2);
  EXPECT_EQ(heard.hitCourt, 2);
  EXPECT_TRUE(ball->courtHeightSet);
}

TEST_F(TennisBallTest, RefusedLaunchesLeaveTheBallAlone) {
  auto* ball = NewBall();
  EXPECT_FALSE(ball->Hit(nullptr, {0, 1, 0}, {0, 0, 5}, nullptr));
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
  ASSERT_TRUE(ball->Hit(&flat, {0, TennisBall::kCastRadiusFactor * 0.037f + 5e-4f, 0}, {0, 0, 5}, nullptr));
  ball->velocity = {0, -0.05f - ball->gravity * static_cast<float>(kDt), 7};
  Step(1);
  ASSERT_EQ(ball->numberCourtBounces, 1);
  EXPECT_EQ(ball->velocity.y, ball->minBounceVelocity);
}

}  // namespace

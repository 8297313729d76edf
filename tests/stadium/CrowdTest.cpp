#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshInstances.h"
#include "stadium/CrowdFigures.h"
#include "stadium/CrowdReactions.h"
#include "tests/support/TestRun.h"

namespace {

class CrowdTest : public testing_support::RunTest {
 protected:
  CrowdReactions* Crowd(int people) {
    auto* crowd = engine::GameObject::Create("Crowd")->AddComponent<CrowdReactions>();
    for (int i = 0; i < people; ++i) crowd->AddSpectator({float(i), 0, 0}, engine::math::Identity);
    return crowd;
  }
};

// The first reaction comes at the first frame; then each spectator reacts on its own interval,
// drawn once from 2 to 5 s, so the crowd does not move in step.
TEST_F(CrowdTest, EverySpectatorReactsAtOnceThenOnItsOwnInterval) {
  engine::Random::InitState(7);
  CrowdReactions* crowd = Crowd(40);
  Step();
  const float firstAt = engine::Time::time();
  std::vector<float> intervals;
  for (const AudienceReaction& s : crowd->spectators()) {
    EXPECT_EQ(s.animator.reactionTriggers, 1);
    EXPECT_GE(s.targetReactionValue, 100.f);
    EXPECT_LE(s.targetReactionValue, 105.f);
    EXPECT_EQ(s.targetReactionValue, std::round(s.targetReactionValue));
    EXPECT_GE(s.interval, 2.f);
    EXPECT_LE(s.interval, 5.f);
    intervals.push_back(s.interval);
  }
  std::sort(intervals.begin(), intervals.end());
  EXPECT_LT(intervals.front() + 1.f, intervals.back()) << "the intervals should spread over 2 to 5 s";

  // Ten seconds on, each has reacted once per interval passed, plus the first.
  RunSeconds(10.0);
  const float now = engine::Time::time();
  for (const AudienceReaction& s : crowd->spectators()) {
    const int expected = 1 + static_cast<int>(std::floor((now - firstAt) / s.interval));
    EXPECT_EQ(s.animator.reactionTriggers, expected) << s.interval;
  }

  // The same seed gives the same crowd.
  engine::Run::Reset();
  engine::Random::InitState(7);
  CrowdReactions* again = Crowd(40);
  Step();
  std::vector<float> twice;
  for (const AudienceReaction& s : again->spectators()) twice.push_back(s.interval);
  std::sort(twice.begin(), twice.end());
  EXPECT_EQ(twice, intervals);
}

TEST_F(CrowdTest, ASecondReactionComesExactlyOneIntervalAfterTheFirst) {
  CrowdReactions* crowd = Crowd(1);
  Step();
  const float interval = crowd->spectators()[0].interval;
  const float first = engine::Time::time();
  while (engine::Time::time() + 1e-4f < first + interval) {
    EXPECT_EQ(crowd->spectators()[0].animator.reactionTriggers, 1);
    Step();
  }
  Step();
  EXPECT_EQ(crowd->spectators()[0].animator.reactionTriggers, 2);
}

TEST_F(CrowdTest, TheBlendMovesByItsSpeedHoldsWhilePausedAndSnapsNearTheTarget) {
  AudienceReaction s;
  s.currentReactionValue = 100;
  s.targetReactionValue = 104;
  s.blends = 1;
  s.StepBlends(0.25f);  // half the gap at lerpSpeed 2
  EXPECT_FLOAT_EQ(s.animator.typeReaction, 102.f);
  s.StepBlends(0.f);  // paused: no movement, still running
  EXPECT_FLOAT_EQ(s.currentReactionValue, 102.f);
  EXPECT_EQ(s.blends, 1);
  s.StepBlends(1.f);  // the whole gap
  EXPECT_FLOAT_EQ(s.currentReactionValue, 104.f);
  s.StepBlends(1.f);  // within 0.1: ends
  EXPECT_EQ(s.blends, 0);
  EXPECT_FLOAT_EQ(s.animator.typeReaction, 104.f);

  // A reaction equal to the current value is sent at once and its routine ends in that step.
  for (int seed = 0; seed < 60; ++seed) {
    engine::Random::InitState(static_cast<std::uint64_t>(seed));
    AudienceReaction same;
    same.currentReactionValue = 103;
    same.SortingMethod(0.016f, 0);
    if (same.targetReactionValue != 103) continue;
    EXPECT_EQ(same.blends, 0);
    EXPECT_EQ(same.animator.typeReaction, 103.f);
    return;
  }
  ADD_FAILURE() << "no seed drew reaction 103";
}

// Every spectator stepped every frame, as a crowd with no waiting would: the reference below.
class EveryFrameCrowd : public engine::Behaviour {
 public:
  std::vector<AudienceReaction> seats;
  void Update() override {
    const float dt = engine::Time::deltaTime(), now = engine::Time::time();
    for (AudienceReaction& s : seats) {
      if (s.blends > 0) s.StepBlends(dt);
      if (!s.started) {
        s.started = true;
        s.interval = engine::Random::Range(2.f, 5.f);
        s.nextReactionAt = now;
      }
      if (now >= s.nextReactionAt) {
        s.SortingMethod(dt, now);
        s.nextReactionAt += s.interval;
        if (s.nextReactionAt <= now) s.nextReactionAt = now + s.interval;
      }
    }
  }
};

// The blends between reactions are worked out only when the spectators are read: a crowd read
// once at the end must hold the very values of one stepped every frame, through changes of game
// speed, a pause, a seat added on the way, frames of many seconds of game time each and runs
// longer than the waiting record.
TEST_F(CrowdTest, BlendsReadLateEqualBlendsSteppedEveryFrame) {
  auto play = [&](bool reference) {
    engine::Run::Reset();
    engine::Random::InitState(11);
    auto* go = engine::GameObject::Create("Crowd");
    CrowdReactions* crowd = reference ? nullptr : go->AddComponent<CrowdReactions>();
    EveryFrameCrowd* eager = reference ? go->AddComponent<EveryFrameCrowd>() : nullptr;
    auto seat = [&](float x) {
      if (crowd)
        crowd->AddSpectator({x, 0, 0}, engine::math::Identity);
      else
        eager->seats.emplace_back().fixedPosition = {x, 0, 0};
    };
    for (int i = 0; i < 30; ++i) seat(float(i));
    const float speeds[] = {1.f, 0.5f, 0.f, 2.f, 40.f, 1.f};
    for (int phase = 0; phase < 6; ++phase) {
      engine::Time::set_timeScale(speeds[phase]);
      // The last phase outlasts the waiting record.
      const int frames = phase == 5 ? 4000 : 300;
      for (int f = 0; f < frames; ++f) {
        if (phase == 3 && f == 10) seat(99);
        // At 40 times, a frame of a third of a second is over 13 s of game time.
        Step(1, phase == 4 && f % 10 == 0 ? 0.3333 : kDt);
      }
    }
    engine::Time::set_timeScale(1);
    return crowd ? crowd->spectators() : eager->seats;
  };
  const std::vector<AudienceReaction> late = play(false), everyFrame = play(true);
  ASSERT_EQ(late.size(), 31u);
  ASSERT_EQ(everyFrame.size(), 31u);
  for (size_t i = 0; i < late.size(); ++i) {
    const AudienceReaction &a = late[i], &b = everyFrame[i];
    EXPECT_EQ(a.currentReactionValue, b.currentReactionValue) << i;
    EXPECT_EQ(a.targetReactionValue, b.targetReactionValue) << i;
    EXPECT_EQ(a.animator.typeReaction, b.animator.typeReaction) << i;
    EXPECT_EQ(a.animator.reactionTriggers, b.animator.reactionTriggers) << i;
    EXPECT_EQ(a.blends, b.blends) << i;
    EXPECT_EQ(a.nextReactionAt, b.nextReactionAt) << i;
  }
}

TEST_F(CrowdTest, WhilePausedNoReactionComesAndTheFiguresStayOnTheirSeats) {
  // Two figures of one box each, facing +z, seated 1 m apart.
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->Append(*engine::Mesh::Box({0.4f, 1.f, 0.4f}), glm::translate(glm::mat4(1), {0, 0.5f, 0}), 0);
  auto* go = engine::GameObject::Create("Crowd");
  auto* copies = go->AddComponent<engine::MeshInstances>();
  copies->mesh = mesh;
  copies->instances.push_back({glm::mat4(1)});
  copies->instances.push_back({glm::translate(glm::mat4(1), {1, 0, 0})});
  auto* crowd = go->AddComponent<CrowdReactions>();
  go->AddComponent<CrowdFigures>()->moveWhenNotDrawn = true;
  // Where a figure's corners are drawn this frame.
  auto bounds = [&](int f) {
    engine::Vector3 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh->vertices) {
      const engine::Vector3 p(copies->instances[static_cast<size_t>(f)].placement * glm::vec4(v.position, 1.f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return std::pair{lo, hi};
  };
  Step();
  ASSERT_EQ(crowd->spectators().size(), 2u);
  EXPECT_EQ(crowd->spectators()[1].fixedPosition, engine::Vector3(1, 0, 0));
  // Whatever the reaction, a figure keeps its seat: its lowest point never drops below it and
  // it stays over it.
  for (int i = 0; i < 200; ++i) {
    Step();
    for (int f = 0; f < 2; ++f) {
      const auto [lo, hi] = bounds(f);
      EXPECT_GT(lo.y, -0.25f);
      EXPECT_NEAR((lo.x + hi.x) * 0.5f, float(f), 0.35f);
    }
  }
  // A standing reaction lifts the figure.
  crowd->spectators()[0].animator.typeReaction = 102;
  crowd->spectators()[0].blends = 0;
  engine::Time::set_timeScale(0);
  const int triggers = crowd->spectators()[0].animator.reactionTriggers;
  Step(64 * 6);
  EXPECT_EQ(crowd->spectators()[0].animator.reactionTriggers, triggers);
  EXPECT_NEAR(bounds(0).first.y, 0.3f, 1e-4f);
  engine::Time::set_timeScale(1);
}

TEST(SpectatorPose, ReactionsAndTheBlendBetweenThem) {
  EXPECT_FLOAT_EQ(PoseFor(102, 0.7f).rise, 0.3f);
  EXPECT_FLOAT_EQ(PoseFor(105, 0.7f).lean, 0.4f);
  EXPECT_GE(PoseFor(104, 0.3f).rise, 0.3f);
  EXPECT_FLOAT_EQ(PoseFor(104.5f, 0.f).rise, 0.15f);  // half of standing jump, half of leaning
  EXPECT_FLOAT_EQ(PoseFor(104.5f, 0.f).lean, 0.2f);
  EXPECT_FLOAT_EQ(PoseFor(99, 1.f).rise, PoseFor(100, 1.f).rise);  // out of range: the nearest
}

}  // namespace

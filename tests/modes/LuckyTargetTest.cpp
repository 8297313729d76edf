/*
 * Checks the moving, breakable target, assembled by hand in a scene with the court colliders. The
 * tests watch currentWaypointIndex: Reached() steps frames and records its changes, which gives
 * both the order and the pace of the loop. Contacts are injected by handing a ball's collider to
 * the target, not by flying a ball into its box. A counted hit hides the target and leaves eight
 * fragments, and a timer in real time brings it back at a waypoint.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/LuckyShot.h"
#include "content/Rally.h"
#include "engine/assets/Resources.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "modes/LuckyTarget.h"
#include "rally/ColliderDetector.h"
#include "rally/HitterBase.h"
#include "rally/TennisBall.h"
#include "tests/support/TestRun.h"

namespace {

using engine::Vector3;

// Gives a ball something to have been struck by. The overrides are inert: no animation, a fixed
// target position and nothing after the hit.
class StandInHitter : public HitterBase {
 public:
  void TriggerHitAnimation(ShotDirection) override {}
  Vector3 GetTargetPosition() override { return {0, 0, 4}; }
  void OnHitExecuted() override {}
};

class LuckyTargetTest : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::SceneManager::CreateScene("TargetTest");
    content::BuildCourtColliders();
  }
  // A target as the scene has it, standing at `at`, with the given order.
  LuckyTarget* MakeTarget(Vector3 at, bool random = false) {
    engine::GameObject* go = engine::GameObject::Create("LuckyTarget");
    // Kept inactive while it is assembled, so that the target wakes at SetActive(true) below with
    // its detector, line and template already assigned.
    go->SetActive(false);
    go->transform()->set_position(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = {1.f, 1.4f, 0.6f};
    box->isTrigger = true;
    auto* detector = go->AddComponent<ColliderDetector>();
    detector->tagsToDetect = {"Ball"};
    auto* line = engine::GameObject::Create("Line", go->transform())->AddComponent<engine::LineRenderer>();
    auto* target = go->AddComponent<LuckyTarget>();
    target->colliderDetect = detector;
    target->moveLineRenderer = line;
    target->randomizeMovement = random;
    target->breakablePrefab = engine::Resources::Load<engine::Template>(content::kBreakableTargetTemplate);
    go->SetActive(true);
    return target;
  }
  // Waypoints reached, in order, over that many seconds.
  std::vector<int> Reached(LuckyTarget* target, float seconds) {
    std::vector<int> order;
    // Starting from the current index leaves the waypoint it already stands at out of the result;
    // just later arrivals are listed.
    int last = target->currentWaypointIndex;
    // The end is in game time, so the time scale has to be above 0 for the loop to finish.
    const float end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) {
      Step();
      if (target->currentWaypointIndex != last) order.push_back(last = target->currentWaypointIndex);
    }
    return order;
  }
  // An unstruck ball has no lastHitBy and so stands for the machine's own. Struck balls share one
  // hitter, created at first use.
  TennisBall* Ball(bool struck, int bounces) {
    auto* go = engine::Instantiate(*engine::Resources::Load<engine::Template>(content::kBallTemplate));
    auto* ball = go->GetComponent<TennisBall>();
    if (struck) {
      if (!hitter) hitter = engine::GameObject::Create("Hitter")->AddComponent<StandInHitter>();
      ball->lastHitBy = hitter;
    }
    ball->numberCourtBounces = bounces;
    return ball;
  }
  static void Touch(LuckyTarget* target, TennisBall* ball) {
    target->OnBallHit(ball->GetComponent<engine::SphereCollider>());
  }
  // Counts the rigidbodies of the whole scene. This works as a fragment count because the balls
  // and the target add none, as the zero after two harmless touches shows.
  static int Fragments() { return static_cast<int>(engine::FindObjectsOfType<engine::Rigidbody>().size()); }
  StandInHitter* hitter = nullptr;
};

TEST_F(LuckyTargetTest, FixedLoopFollowsTheWaypointsFromWhereItStarts) {
  struct Case {
    Vector3 at;
    int first;
    std::vector<int> order;
  };
  // A default-constructed target is used just to read the waypoints it ships with.
  const std::vector<Vector3> w = LuckyTarget().waypoints;
  const Case cases[] = {
      {w[0], 0, {1, 2, 3, 0, 1}},
      {w[3] + Vector3(0.05f, 0.f, 0.f), 3, {0, 1, 2, 3, 0}},
      {Vector3(0.f, 0.f, 0.f), 0, {1, 2, 3, 0, 1}},  // off every waypoint: it jumps to the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    LuckyTarget* target = MakeTarget(c.at);
    Step();
    EXPECT_EQ(target->currentWaypointIndex, c.first);
    EXPECT_TRUE(target->IsAtAnyWaypoint());
    const float start = engine::Time::time();
    // At 2 s a leg, arrivals fall at 2, 4, 6, 8 and 10 s, so 10.1 s holds exactly five. The second
    // case starts 0.05 beside waypoint 3, still counts as standing on it, and so heads for 0
    // first.
    EXPECT_EQ(Reached(target, 10.1f), c.order);  // 2 s a leg
    (void)start;
    // Removes this target, and the step lets that take effect before the next case builds its own.
    engine::Destroy(target->gameObject());
    Step();
  }
}

TEST_F(LuckyTargetTest, LegShowsTheLineAndTakesTwoSeconds) {
  LuckyTarget* target = MakeTarget(LuckyTarget().waypoints[0]);
  Step();
  engine::LineRenderer* line = target->moveLineRenderer.get();
  Step();
  EXPECT_TRUE(line->enabled());
  EXPECT_EQ(line->positions[0], target->waypoints[0]);
  EXPECT_EQ(line->positions[1], target->waypoints[1]);
  EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
  const float t0 = engine::Time::time();
  while (target->currentWaypointIndex == 0) Step();
  // The leg was already under way when t0 was read, so the measured time may fall slightly short
  // of 2 s.
  EXPECT_NEAR(engine::Time::time() - t0, 2.f, 0.05f);
  EXPECT_EQ(target->transform()->position(), target->waypoints[1]);
}

TEST_F(LuckyTargetTest, ShuffledOrderVisitsTheOthersThenReturnsAndRepeats) {
  engine::Random::InitState(7);
  const std::vector<Vector3> w = LuckyTarget().waypoints;
  LuckyTarget* target = MakeTarget(w[2], /*random=*/true);
  Step();
  ASSERT_EQ(target->currentWaypointIndex, 2);
  // Eight legs of 2 s make two loops of four, and the spare 0.1 s catches the last arrival.
  const std::vector<int> order = Reached(target, 16.1f);
  ASSERT_EQ(order.size(), 8u);
  // The fourth arrival closes the loop at the start, waypoint 2.
  EXPECT_EQ(order[3], 2);
  std::vector<int> first(order.begin(), order.begin() + 3);
  // Sorted because the shuffle may give the other three in any order; what counts is that each
  // appears once.
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<int>{0, 1, 3}));
  // The second loop repeats the first.
  EXPECT_EQ(std::vector<int>(order.begin() + 4, order.end()), std::vector<int>(order.begin(), order.begin() + 4));
}

TEST_F(LuckyTargetTest, ReturnOnTheFlyBreaksItAndItComesBackInRealTime) {
  LuckyTarget* target = MakeTarget(LuckyTarget().waypoints[0]);
  // One full leg of 2 s and half of the next, so the hit falls between waypoints and the place of
  // return can be told from the place of the hit.
  RunSeconds(3.f);  // reached waypoint 1, half-way to 2
  ASSERT_EQ(target->currentWaypointIndex, 1);
  const Vector3 hitAt = target->transform()->position();
  ASSERT_FALSE(target->IsAtAnyWaypoint());

  // Neither the machine's ball nor a bounced return breaks it.
  Touch(target, Ball(false, 0));
  Touch(target, Ball(true, 1));
  EXPECT_TRUE(target->gameObject()->activeSelf());
  EXPECT_EQ(Fragments(), 0);

  Touch(target, Ball(true, 0));
  EXPECT_FALSE(target->gameObject()->activeSelf());
  // Breaking hides the target without moving it; the change of place comes with the return.
  EXPECT_EQ(target->transform()->position(), hitAt);
  Step();
  const auto pieces = engine::FindObjectsOfType<engine::Rigidbody>();
  ASSERT_EQ(pieces.size(), 8u);
  for (engine::Rigidbody* body : pieces) EXPECT_GT(body->velocity().y, 0.f);

  // The game is paused: the return still comes, 2.5 s of real time after the break.
  engine::Time::set_timeScale(0.f);
  // Waits of 2.4 s and then 0.2 s fall on either side of the 2.5 s return. With game time stopped,
  // a timer on scaled time would not run out.
  RunSeconds(2.4f);
  EXPECT_FALSE(target->gameObject()->activeSelf());
  RunSeconds(0.2f);
  EXPECT_TRUE(target->gameObject()->activeSelf());
  // It comes back at the last waypoint it reached, not where it was hit, and the fragments are
  // gone by then.
  EXPECT_EQ(target->transform()->position(), target->waypoints[1]);
  EXPECT_EQ(Fragments(), 0);
  // And it moves on once the game goes on.
  engine::Time::set_timeScale(1.f);
  // A full leg from waypoint 1 takes 2 s, so exactly one arrival fits.
  EXPECT_EQ(Reached(target, 2.1f), std::vector<int>{2});
}

TEST_F(LuckyTargetTest, HiddenTargetSeesNoContacts) {
  LuckyTarget* target = MakeTarget(LuckyTarget().waypoints[0]);
  Step();
  Touch(target, Ball(true, 0));
  Step();
  ASSERT_EQ(Fragments(), 8);
  // A second ball through the empty spot: the detector passes nothing to a hidden target.
  TennisBall* second = Ball(true, 0);
  // Raised through the detector's event, unlike Touch, which calls the target directly: the link
  // between the two is what is tested. A second break would make 16 fragments.
  target->colliderDetect->onTriggerEnter.Invoke(second->GetComponent<engine::SphereCollider>());
  EXPECT_EQ(Fragments(), 8);
}

TEST_F(LuckyTargetTest, SceneEndingBeforeTheReturnLeavesNothingBehind) {
  LuckyTarget* target = MakeTarget(LuckyTarget().waypoints[0]);
  Step();
  Touch(target, Ball(true, 0));
  Step();
  engine::SceneManager::CreateScene("Next");
  engine::SceneManager::LoadSceneNow(content::kLuckyShotScene);
  // Longer than the 2.5 s return delay, so a timer that outlived its scene would have fired by
  // now.
  RunSeconds(3.f);
  // The new scene's own target moves on, untouched by the old one's timer.
  LuckyTarget* fresh = engine::FindObjectOfType<LuckyTarget>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->gameObject()->activeSelf());
  EXPECT_EQ(Fragments(), 0);
}

TEST_F(LuckyTargetTest, WithoutABreakableItStaysHidden) {
  LuckyTarget* target = MakeTarget(LuckyTarget().waypoints[0]);
  target->breakablePrefab = nullptr;
  Step();
  Touch(target, Ball(true, 0));
  // Also outlasts the return delay: without a template the target is still hidden by the hit, but
  // does not come back.
  RunSeconds(3.f);
  EXPECT_FALSE(target->gameObject()->activeSelf());
}

}  // namespace

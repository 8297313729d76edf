#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/Rally.h"
#include "rally/DinkingManager.h"
#include "rally/GameActions.h"
#include "rally/MatchConductor.h"
#include "rally/ShotManager.h"
#include "tests/rally/TestHitter.h"
#include "tests/support/FakeConductor.h"
#include "tests/support/TestRun.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class DinkingManagerTest : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    rallyEnds = dinkingStarts = dinkingEnds = 0;
    content::BuildShotManager();
    referee = content::BuildKitchenReferee();
    conductor = testing_support::FakeConductor::Make();
    conductor->referee = referee;
    conductor->ball = engine::Instantiate(*engine::Resources::Load<engine::Template>(content::kBallTemplate))
                          ->GetComponent<TennisBall>();
    conductor->playerHit = engine::GameObject::Create("Player")->AddComponent<TestHitter>();
    conductor->aiHit = engine::GameObject::Create("Opponent")->AddComponent<TestHitter>();
    GameActions::OnTwoGroundBounces.AddFunction([this] { ++rallyEnds; });
    GameActions::OnDinkingConditionMet.AddFunction([this] { ++dinkingStarts; });
    GameActions::OnDinkingModeEnd.AddFunction([this] { ++dinkingEnds; });
    PlaceBall({0, 0.5f, 5});
    PlacePlayer({0, 0, -5});
    conductor->aiHit->transform()->set_position({0, 0, 5});
    Step(2);  // the referee picks up its references
  }
  void PlaceBall(Vector3 p) { conductor->ball->transform()->set_position(p); }
  void PlacePlayer(Vector3 p) { conductor->playerHit->transform()->set_position(p); }
  DinkingManager* referee = nullptr;
  testing_support::FakeConductor* conductor = nullptr;
  int rallyEnds = 0, dinkingStarts = 0, dinkingEnds = 0;
};

TEST_F(DinkingManagerTest, PolygonTest) {
  const std::vector<Vector2> square{{-3, -2}, {-3, 0}, {-3, 2}, {3, 2}, {3, 0}, {3, -2}};
  EXPECT_TRUE(DinkingManager::IsPointInPolygon({0, 0}, square));
  EXPECT_FALSE(DinkingManager::IsPointInPolygon({0, 2.5f}, square));
  EXPECT_FALSE(DinkingManager::IsPointInPolygon({0, 0}, {}));
  EXPECT_TRUE(referee->IsPointInKitchenBoundary({1, 7, -1}));  // heights don't matter
  EXPECT_FALSE(referee->IsPointInKitchenBoundary({1, 0, -2.2f}));
  // On, just inside and just outside the kitchen's lines (and past its sides) the kitchen answers
  // as the polygon of its corners does.
  {
    std::vector<Vector2> corners;
    float low = 1e9f, high = -1e9f;
    for (const auto& corner : referee->kitchenBoundary) {
      corners.emplace_back(corner->position().x, corner->position().z);
      low = std::min(low, corner->position().z);
      high = std::max(high, corner->position().z);
    }
    for (float z : {low, high, std::nextafter(low, -1e9f), std::nextafter(low, 1e9f), std::nextafter(high, -1e9f),
                    std::nextafter(high, 1e9f), 0.f})
      for (float x : {-20.f, 0.f, 1.f, 20.f}) {
        SCOPED_TRACE(testing::Message() << x << " " << z);
        EXPECT_EQ(referee->IsPointInKitchenBoundary({x, 0, z}), DinkingManager::IsPointInPolygon({x, z}, corners));
      }
    EXPECT_TRUE(referee->IsPointInKitchenBoundary({1, 0, std::nextafter(low, 1e9f)}));
    EXPECT_FALSE(referee->IsPointInKitchenBoundary({1, 0, std::nextafter(low, -1e9f)}));
  }

  // The kitchen is where its corners are now: moved, or swapped for other corners.
  for (auto& corner : referee->kitchenBoundary)
    corner->set_position(corner->position() + Vector3(10, 0, 0));
  EXPECT_TRUE(referee->IsPointInKitchenBoundary({11, 0, -1}));
  EXPECT_FALSE(referee->IsPointInKitchenBoundary({1, 0, -1}));
  // A test of many points at once sees the corners where they are when it is taken.
  const auto inside = referee->KitchenPointTest();
  EXPECT_TRUE(inside({11, 7, -1}));
  EXPECT_FALSE(inside({1, 0, -1}));
  EXPECT_FALSE(inside({11, 0, -2.2f}));
  const auto moved = referee->kitchenBoundary;
  for (auto& corner : referee->kitchenBoundary) {
    auto* other = engine::GameObject::Create("Corner")->transform();
    other->set_position(corner->position() - Vector3(10, 0, 0));
    corner = other;
  }
  EXPECT_TRUE(referee->IsPointInKitchenBoundary({1, 0, -1}));
  EXPECT_FALSE(referee->IsPointInKitchenBoundary({11, 0, -1}));
  referee->kitchenBoundary = moved;
  for (auto& corner : referee->kitchenBoundary)
    corner->set_position(corner->position() - Vector3(10, 0, 0));
  EXPECT_TRUE(referee->IsPointInKitchenBoundary({1, 0, -1}));

  // Five or seven points: nothing is ever inside, so nothing is ever judged.
  for (int extra : {-1, 1}) {
    SCOPED_TRACE(extra);
    auto boundary = referee->kitchenBoundary;
    if (extra < 0) {
      referee->kitchenBoundary.pop_back();
    } else {
      referee->kitchenBoundary.push_back(referee->kitchenBoundary.front());
    }
    PlacePlayer({0, 0, -1});
    PlaceBall({0, 0.5f, -1});
    Step(3);
    EXPECT_FALSE(referee->IsPointInKitchenBoundary({0, 0, 0}));
    EXPECT_FALSE(referee->KitchenPointTest()({0, 0, 0}));
    EXPECT_FALSE(referee->isInKitchen);
    EXPECT_EQ(rallyEnds, 0);
    EXPECT_EQ(dinkingStarts, 0);
    referee->kitchenBoundary = boundary;
    PlacePlayer({0, 0, -5});
    PlaceBall({0, 0.5f, 5});
    Step(1);
  }
  referee->showGizmo = true;
  referee->kitchenBoundary.pop_back();
  referee->OnDrawGizmos();
  EXPECT_EQ(log->Count("Kitchen boundary should have exactly 6 points."), 1);
}

TEST_F(DinkingManagerTest, PlayerEnteringWithTheBallAwayEndsTheRallyOnceThatFrame) {
  Step(5);
  EXPECT_EQ(rallyEnds, 0);
  PlacePlayer({0, 0, -1.5f});
  Step(1);
  EXPECT_EQ(rallyEnds, 1);
  Step(30);
  EXPECT_EQ(rallyEnds, 1);
  EXPECT_EQ(referee->GetKitchenViolations(), std::make_pair(true, false));
  EXPECT_NEAR(referee->GetPlayerDistanceToBottomLine(), 0.63f, 1e-5f);
  EXPECT_NEAR(referee->GetAIDistanceToBottomLine(), 5.f - 2.13f, 1e-5f);

  // Missing characters: -1, and never inside.
  engine::Destroy(conductor->playerHit->gameObject());
  Step(1);
  EXPECT_EQ(referee->GetPlayerDistanceToBottomLine(), -1.f);
  EXPECT_EQ(referee->ArePlayerAndAIInKitchen(), std::make_pair(false, false));
}

TEST_F(DinkingManagerTest, KitchenBounceMakesEntryLegalForTheGracePeriod) {
  // Frames of 1/64 s: 63 are 0.98 s, 65 are 1.02 s (the grace ends in frame 64, the rule bites
  // in the next frame's judgement).
  struct Case {
    int outFrames;
    int rallyEnds;
  } cases[] = {{63, 0}, {65, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outFrames);
    TearDown();  // a fresh point
    SetUp();
    PlaceBall({0.5f, 0.04f, -1});
    Step(1);
    TennisBall::OnBounce.Invoke("Court");
    EXPECT_TRUE(referee->HasBallBouncedInKitchen());
    EXPECT_EQ(log->Count("Ball bounced in kitchen! Kitchen entry now legal for both players."), 1);
    PlacePlayer({0, 0, -1.5f});  // legal now
    Step(4);
    PlaceBall({0, 1, 4});  // it leaves over the net
    Step(c.outFrames);
    EXPECT_EQ(rallyEnds, c.rallyEnds);
    EXPECT_EQ(log->Count("Kitchen grace period ended. Kitchen entry no longer legal."), c.rallyEnds);
  }
  // Contacts on other layers, or on the court outside the kitchen, change nothing.
  TearDown();
  SetUp();
  PlaceBall({0.5f, 0.04f, -1});
  Step(1);
  TennisBall::OnBounce.Invoke("Wall");
  TennisBall::OnBounce.Invoke("NoSuchLayer");
  PlaceBall({0.5f, 0.04f, -4});
  TennisBall::OnBounce.Invoke("Court");
  EXPECT_FALSE(referee->HasBallBouncedInKitchen());
}

TEST_F(DinkingManagerTest, DinkingStartsOnTheRisingEdgeAndEndsAfterTheExitDelay) {
  PlacePlayer({0, 0, -2.43f});  // 0.3 m behind its kitchen line
  Step(2);
  EXPECT_EQ(dinkingStarts, 0);
  PlaceBall({0, 0.5f, -1});
  Step(1);
  EXPECT_EQ(dinkingStarts, 1);
  EXPECT_TRUE(referee->IsPlayerInDinkingPosition());
  Step(20);
  EXPECT_EQ(dinkingStarts, 1);

  // Out and back within 0.15 s: dinking goes on.
  PlaceBall({0, 0.5f, 3});
  RunSeconds(0.15);
  PlaceBall({0, 0.5f, -1});
  RunSeconds(0.5);
  EXPECT_EQ(dinkingEnds, 0);
  EXPECT_EQ(dinkingStarts, 2);  // the ball came back over the kitchen: a new rising edge

  // Out for longer than 0.2 s: dinking ends once.
  PlaceBall({0, 0.5f, 3});
  RunSeconds(0.5);
  EXPECT_EQ(dinkingEnds, 1);
  EXPECT_FALSE(referee->IsPlayerInDinkingPosition());
  EXPECT_EQ(rallyEnds, 0);
}

}  // namespace

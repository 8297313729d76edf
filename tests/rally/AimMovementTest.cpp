#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/Rally.h"
#include "engine/render/MeshRenderer.h"
#include "rally/AimMovement.h"
#include "rally/AimingCharacter.h"
#include "rally/ShotManager.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/TennisBall.h"
#include "tests/support/TestRun.h"

using engine::Vector3;

namespace {

// Stands in for the human player: a stick, a ball and a target half.
class FakeAimer : public engine::Behaviour, public AimingCharacter {
 public:
  engine::Vector2 stick{0};
  engine::Ref<TennisBall> ball;
  engine::Ref<ShotZoneHighlighter> area;
  engine::Vector2 AimStick() const override { return stick; }
  TennisBall* AimBall() const override { return ball.get(); }
  ShotZoneHighlighter* AimTargetArea() const override { return area.get(); }
};

class AimMovementTest : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    content::BuildCourtColliders();
    aimer = engine::GameObject::Create("Player")->AddComponent<FakeAimer>();
    aimer->area = content::BuildPlayerTargetArea();
    aim = engine::Instantiate(*engine::Resources::Load<engine::Template>(content::kAimMarkerTemplate))
              ->GetComponent<AimMovement>();
  }
  // Activation as the state machine does it: Init, Enter, then Execute each physics step.
  void Activate() {
    aim->Init(aimer);
    aim->Enter();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) aim->Execute();
  }
  Vector3 At() const { return aim->transform()->position(); }
  // The colour the marker is drawn in.
  engine::Color Drawn() const {
    auto* renderer = aim->spriteImage->GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->MaterialFor(0)->color : engine::Color(-1);
  }
  FakeAimer* aimer = nullptr;
  AimMovement* aim = nullptr;
};

TEST_F(AimMovementTest, StartsOnTheTargetAreaOrAheadOfTheBall) {
  Activate();  // no ball yet
  EXPECT_EQ(At(), aimer->area->transform()->position());
  EXPECT_TRUE(aim->isInitialized);
  EXPECT_FALSE(aim->isAllowToMove);
  EXPECT_FALSE(aim->spriteImage->activeSelf());

  // A held ball (speed 0): right under it on the court.
  auto* manager = content::BuildShotManager();
  auto* ball = engine::Instantiate(*manager->ballPrefab)->GetComponent<TennisBall>();
  ball->transform()->set_position({1, 0.9f, 3});
  aimer->ball = ball;
  Activate();
  EXPECT_NEAR(At().x, 1.f, 1e-4f);
  EXPECT_NEAR(At().y, aim->heightOffset, 1e-4f);
  EXPECT_NEAR(At().z, 3.f, 1e-4f);

  // A flying ball: 0.2 s of its travel ahead along its leg.
  manager->currentBall = ball;
  Step(1);
  manager->ExecuteShot(ShotType::Flat, {0, 1, -6}, {0, 0, 4});
  Activate();
  // The leg's direction is three-dimensional; its forward share moves the marker.
  const Vector3 dir = engine::math::Normalized(ball->targetPosition - ball->startPosition);
  EXPECT_NEAR(At().z, -6 + dir.z * ball->CurrentSpeed() * 0.2f, 1e-3f);
}

TEST_F(AimMovementTest, StickSlidesTheMarkerAtItsSpeedInsideTheBounds) {
  Activate();
  aim->AimAllowToMove(true);
  EXPECT_TRUE(aim->spriteImage->activeSelf());
  EXPECT_EQ(Drawn(), aim->activeAimColor);
  struct Case {
    engine::Vector2 stick;
    float speed;
  } cases[] = {{{1, 1}, 5.f}, {{0.5f, 0}, 2.5f}, {{0, -0.2f}, 1.f}};
  for (const auto& c : cases) {
    aim->transform()->set_position({0, 0.02f, 3.5f});
    aimer->stick = c.stick;
    const Vector3 before = At();
    Steps(10);  // 0.2 s of physics steps
    const Vector3 moved = At() - before;
    EXPECT_NEAR(std::hypot(moved.x, moved.z), c.speed * 0.2f, 1e-3f);
    EXPECT_NEAR(At().y, aim->heightOffset, 1e-4f);
  }
  // The target half is 6.1 m wide and 6.705 m deep: the marker stays 1 m inside it.
  aimer->stick = {1, 1};
  Steps(200);
  EXPECT_NEAR(At().x, 2.05f, 1e-3f);
  EXPECT_NEAR(At().z, 5.705f, 1e-3f);
  aimer->stick = {-1, -1};
  Steps(400);
  EXPECT_NEAR(At().x, -2.05f, 1e-3f);
  EXPECT_NEAR(At().z, 1.f, 1e-3f);
  EXPECT_TRUE(aim->isOnValidSurface);
  // Bounds narrower than the two buffers: the lower limit wins.
  aim->courtBounds = engine::Bounds({0, 0, 3}, {1.5f, 0.01f, 6});
  aimer->stick = {-1, 0};
  Steps(5);
  EXPECT_NEAR(At().x, 0.25f, 1e-4f);
  aim->AimAllowToMove(false);
  EXPECT_EQ(Drawn(), aim->normalAimColor);
  const Vector3 frozen = At();
  Steps(10);
  EXPECT_EQ(At(), frozen);
}

TEST_F(AimMovementTest, WithoutBoundsTheMarkerSlidesAlongTheSurfaceEdge) {
  engine::DestroyImmediate(aimer->area->gameObject());  // no target area: no bounds
  Activate();
  aim->transform()->set_position({0, 0.02f, 6.0f});
  aim->AimAllowToMove(true);
  aimer->stick = {0, 1};
  Steps(100);
  // Past the baseline there is no court under it: it keeps to the court's edge.
  EXPECT_NEAR(At().z, 6.705f, 1e-3f);
  EXPECT_NEAR(At().y, aim->heightOffset, 1e-3f);
  EXPECT_EQ(aim->currentSurface->gameObject()->name(), "Court");

  // Off every surface from the start, it holds its last safe place.
  engine::Run::Reset();
  content::RegisterAll();
  aimer = engine::GameObject::Create("Player")->AddComponent<FakeAimer>();
  aim = engine::Instantiate(*engine::Resources::Load<engine::Template>(content::kAimMarkerTemplate))
            ->GetComponent<AimMovement>();
  aim->transform()->set_position({0, 0, 20});
  Activate();
  aim->AimAllowToMove(true);
  aimer->stick = {1, 0};
  Steps(5);
  EXPECT_EQ(At(), Vector3(0, 0, 20));
  EXPECT_FALSE(aim->isOnValidSurface);

  content::BuildCourtColliders();
  aim->PositionAtPoint({1, 0.5f, 2});
  EXPECT_NEAR(At().x, 1.f, 1e-4f);
  EXPECT_NEAR(At().y, aim->heightOffset, 1e-4f);
  EXPECT_EQ(aim->lastAimPosition, At());
}

}  // namespace

namespace {

// A serve is aimed inside the service box shown; once the rally zone is shown the whole half counts.
TEST_F(AimMovementTest, ServeAimStaysInTheServiceBoxShownThenTheRallyHalfOpens) {
  aimer->area->ServiceAreaToSet(0);
  Activate();
  aim->AimAllowToMove(true);
  aimer->stick = {1, -1};  // towards the net and away from the box
  Steps(200);
  engine::Vector3 lo, hi;
  ASSERT_TRUE(aimer->area->ShownZone(lo, hi));
  EXPECT_NEAR(At().x, hi.x - aim->boundaryBuffer, 1e-4f);
  EXPECT_NEAR(At().z, lo.z + aim->boundaryBuffer, 1e-4f);
  EXPECT_GT(At().z, 2.13f);  // never over the net or in the kitchen

  aimer->area->ServiceAreaToSet(ShotZoneHighlighter::kRallyZone);
  Steps(200);
  EXPECT_LT(At().z, 2.13f);
  EXPECT_GT(At().x, 0.f);
}

}  // namespace

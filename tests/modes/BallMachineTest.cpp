/*
 * Exercises AIMachineController in a scene that holds the court colliders and a machine assembled
 * by hand from body, marker and mouth transforms. Aims and moves are requested directly and game
 * time is then stepped, so a slide can be checked part-way and at its end. The failure cases look
 * at the log and at the transforms together, because a refused aim has to leave the marker alone.
 * The last test reads the shipped LuckyShotData asset and then a damaged record.
 */
#include <gtest/gtest.h>

#include "content/LuckyShot.h"
#include "content/Rally.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "modes/AIMachineController.h"
#include "modes/LuckyShotData.h"
#include "tests/support/TestRun.h"

namespace {

using engine::Vector3;

class BallMachineTest : public testing_support::RunTest {
 protected:
  // The court colliders have to exist before a test aims, because AimAt places the marker where
  // its ray hits a collider.
  void SetUp() override {
    RunTest::SetUp();
    engine::SceneManager::CreateScene("MachineTest");
    content::BuildCourtColliders();
    auto* go = engine::GameObject::Create("Machine");
    machine = go->AddComponent<AIMachineController>();
    machine->machineTransform = engine::GameObject::Create("Body", go->transform())->transform();
    machine->machineTransform->set_position({0.f, 0.4f, 7.2f});
    machine->aimPointTransform = engine::GameObject::Create("Marker", go->transform())->transform();
    machine->ballStartPosition = engine::GameObject::Create("Mouth", go->transform())->transform();
    machine->ballStartPosition->set_position({0.f, 1.f, 6.8f});
  }
  Vector3 Marker() const { return machine->aimPointTransform->position(); }
  AIMachineController* machine = nullptr;
};

TEST_F(BallMachineTest, AimSlidesTheMarkerOntoTheCourtAndReAimsFromWhereItIs) {
  EXPECT_EQ(machine->GetBallStartPosition(), Vector3(0.f, 1.f, 6.8f));
  machine->AimAt({2.f, 0.5f, -4.f}, true, 0.5f);
  RunSeconds(0.25f);
  const Vector3 mid = Marker();
  // Wide bounds show that the marker is between 0 and 2 after half of the slide, without fixing
  // the easing curve.
  EXPECT_GT(mid.x, 0.2f);
  EXPECT_LT(mid.x, 1.8f);
  // A new aim half-way: no jump, and the slide ends at the new point.
  machine->AimAt({-2.f, 0.f, -3.f}, true, 0.5f);
  Step();
  // One frame of movement is allowed for. As mid.x is above 0.2, a slide restarted from the origin
  // would miss by more than 0.1.
  EXPECT_NEAR(glm::length(Marker() - mid), 0.f, 0.1f);
  RunSeconds(0.55f);
  EXPECT_NEAR(Marker().x, -2.f, 1e-4f);
  EXPECT_NEAR(Marker().y, 0.f, 1e-4f);  // the court's surface
  EXPECT_NEAR(Marker().z, -3.f, 1e-4f);
  // With the flag false there is no slide: the marker is checked without a frame in between.
  machine->AimAt({1.f, 0.f, 2.f}, false, 0.5f);
  EXPECT_NEAR(glm::length(Marker() - Vector3(1.f, 0.f, 2.f)), 0.f, 1e-4f);
}

TEST_F(BallMachineTest, AimFailuresLeaveTheMarkerWhereItIs) {
  // This immediate aim gives the marker a known place, which the failed aim must not change.
  machine->AimAt({1.f, 0.f, -3.f}, false, 0.f);
  machine->AimAt({1.f, 6.f, -1.f}, true, 0.5f);  // 6 m above the court: the ray finds nothing
  RunSeconds(0.6f);
  EXPECT_TRUE(log->Has(engine::LogType::Warning, "No collider hit when aiming. Aim point not moved."));
  EXPECT_NEAR(glm::length(Marker() - Vector3(1.f, 0.f, -3.f)), 0.f, 1e-4f);
  machine->aimPointTransform = nullptr;
  machine->AimAt({1.f, 0.f, -3.f}, true, 0.5f);
  EXPECT_TRUE(log->Has(engine::LogType::Error, "Aim point transform is not assigned!"));
}

TEST_F(BallMachineTest, MoveKeepsTheHeightAndAMissingMouthFallsBack) {
  machine->MoveTo({2.f, 5.f, 6.f}, true, 0.5f);
  RunSeconds(0.6f);
  // The requested y of 5 is dropped: the body keeps the 0.4 it got in SetUp.
  EXPECT_NEAR(glm::length(machine->machineTransform->position() - Vector3(2.f, 0.4f, 6.f)), 0.f, 1e-4f);
  machine->ballStartPosition = nullptr;
  machine->transform()->set_position({0.f, 0.f, 8.f});
  // The fallback is the controller's own object, not the body, which by now stands at (2, 0.4, 6).
  EXPECT_EQ(machine->GetBallStartPosition(), Vector3(0.f, 0.f, 8.f));
}

TEST_F(BallMachineTest, MissingMouthIsReportedAtTheFirstFrame) {
  auto* go = engine::GameObject::Create("Bare");
  go->AddComponent<AIMachineController>()->MoveTo({0, 0, 0}, false, 0.f);
  Step();
  // The machine from SetUp has both transforms assigned, so these single messages come from the
  // bare one.
  EXPECT_EQ(log->Count("Ball start position is not assigned!"), 1);
  EXPECT_EQ(log->Count("Machine transform is not assigned!"), 1);
}

TEST_F(BallMachineTest, ShippedDataFeedsAFlatShotToTheNearHalf) {
  auto data = engine::Resources::Load<LuckyShotData>(content::kLuckyShotData);
  ASSERT_TRUE(data && data->ballMachineShot);
  EXPECT_EQ(data->ballMachineShot->ShotType, ShotType::Flat);
  EXPECT_FLOAT_EQ(data->ballMachineShot->PowerFactor, 1.f);
  EXPECT_FLOAT_EQ(data->ballMachineShot->SpinFactor, 0.f);
  EXPECT_FALSE(data->useRandomShotTypes);
  EXPECT_EQ(data->serviceInfo.playerData.position, Vector3(0.f, 0.f, -5.5f));
  // A broken record is reported and leaves the machine without a shot.
  auto broken = LuckyShotData::FromJson(engine::Json::parse(R"({"ballMachineShot": 3, "useRandomShotTypes": "yes"})"));
  // The number 3 is no shot record and "yes" is no boolean. Each bad field falls back by itself
  // with one warning, which makes the 2 below.
  EXPECT_FALSE(broken->ballMachineShot);
  EXPECT_FALSE(broken->useRandomShotTypes);
  EXPECT_EQ(log->Count(engine::LogType::Warning), 2);
}

}  // namespace

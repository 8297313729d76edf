/*
 * Checks how virtual cameras drive the main camera: which one is shown, how the view blends
 * between two, how a target group is framed and how an impulse shakes the picture. The blend and
 * impulse tests set up cameras, call Step so the brain moves the real camera, then measure its
 * transform. The group test needs no Step, since it reads the group directly and poses its camera
 * with SnapPose.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "tests/support/TestRun.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class CameraTest : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::SceneManager::CreateScene("Cameras");
    GameObject* main = GameObject::Create("Main Camera");
    main->set_tag(engine::Camera::kMainCameraTag);
    camera = main->AddComponent<engine::Camera>();
    brain = main->AddComponent<engine::CameraBrain>();
  }
  // Priority and position are both set before the caller's next Step, so the brain never frames a
  // half-prepared camera.
  engine::VirtualCamera* Virtual(const std::string& name, int priority, const Vector3& at) {
    GameObject* go = GameObject::Create(name);
    auto* v = go->AddComponent<engine::VirtualCamera>();
    v->Priority = priority;
    go->transform()->set_position(at);
    return v;
  }
  engine::Camera* camera = nullptr;
  engine::CameraBrain* brain = nullptr;
};

// The highest priority among active cameras wins, a tie goes to the one switched on last, an
// inactive one is never a candidate, and a switch blends over the brain's blend time.
TEST_F(CameraTest, BrainShowsTheLiveCameraAndBlendsToTheNext) {
  brain->defaultBlend = 0.5f;
  auto* a = Virtual("A", 10, {0, 1, 0});
  auto* b = Virtual("B", 5, {10, 1, 0});
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_EQ(camera->transform()->position(), Vector3(0, 1, 0));
  b->Priority = 10;
  b->gameObject()->SetActive(false);
  b->gameObject()->SetActive(true);  // switched on last: wins the tie
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  // One frame into a 0.5 s blend the camera has left x = 0 but covered less than a tenth of the
  // way to 10.
  EXPECT_GT(camera->transform()->position().x, 0.f);
  EXPECT_LT(camera->transform()->position().x, 1.f);
  Step(32);  // 0.5 s
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_FLOAT_EQ(camera->transform()->position().x, 10.f);
  b->gameObject()->SetActive(false);
  // Priority only ranks the candidates: with B switched off, A is shown even at 0.
  a->Priority = 0;
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

// The group frames its counting members: weight above 0 and an active object.
TEST_F(CameraTest, TargetGroupSkipsInactiveAndWeightlessMembers) {
  GameObject* groupObject = GameObject::Create("Group");
  auto* group = groupObject->AddComponent<engine::TargetGroup>();
  GameObject* p = GameObject::Create("Player");
  p->transform()->set_position({0, 0, -6});
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->set_position({2, 0, 4});
  ball->SetActive(false);
  GameObject* far = GameObject::Create("Far");
  far->transform()->set_position({100, 0, 0});
  group->AddMember(p->transform(), 1.f, 1.f);
  group->AddMember(ball->transform(), 1.f, 0.5f);  // added while inactive
  group->AddMember(far->transform(), 0.f, 1.f);
  // An inactive member keeps its place in the list, here index 1, while the centre and radius
  // ignore it.
  EXPECT_EQ(group->FindMember(ball->transform()), 1);
  EXPECT_EQ(group->Centre(), Vector3(0, 0, -6));
  EXPECT_FLOAT_EQ(group->Radius(), 1.f);
  ball->SetActive(true);
  // Equal weights average (0, 0, -6) and (2, 0, 4) to (1, 0, -1). Both lie sqrt(1 + 25) away, so
  // the player's larger radius of 1 decides: about 5.1 + 1 = 6.1.
  EXPECT_EQ(group->Centre(), Vector3(1, 0, -1));
  EXPECT_NEAR(group->Radius(), std::sqrt(1.f + 25.f) + 1.f, 1e-4f);
  group->RemoveMember(p->transform());
  EXPECT_EQ(group->Centre(), Vector3(2, 0, 4));
  // A camera that follows the group backs off until the group's radius fits its view.
  auto* v = Virtual("Follow", 10, {0, 0, 0});
  v->Follow = groupObject->transform();
  v->followOffset = {0, 0, -1};
  v->SnapPose();
  // The offset is one unit long, so a distance above 1 shows that it was stretched for the group's
  // radius.
  EXPECT_GT(engine::math::Distance(v->transform()->position(), group->Centre()), 1.f);
}

TEST_F(CameraTest, ImpulseShakesListeningCamerasAndFadesOut) {
  auto* v = Virtual("Live", 10, {0, 2, -5});
  v->gameObject()->AddComponent<engine::ImpulseListener>();
  Step();
  GameObject* paddle = GameObject::Create("Paddle");
  auto* source = paddle->AddComponent<engine::ImpulseSource>();
  source->GenerateImpulse();
  Step(2);
  EXPECT_GT(engine::math::Distance(camera->transform()->position(), Vector3(0, 2, -5)), 1e-4f);
  // Each axis may move by at most 0.05, so the longest shake is the diagonal, about 0.087.
  EXPECT_LE(engine::math::Distance(camera->transform()->position(), Vector3(0, 2, -5)), 0.05f * std::sqrt(3.f));
  Step(16);  // past 0.2 s
  // The match is exact because a finished shake must leave no remainder in the pose.
  EXPECT_EQ(camera->transform()->position(), Vector3(0, 2, -5));
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/InputSystem.h"
#include "rally/GameActions.h"
#include "tests/players/PlayerScene.h"

namespace {

using engine::Vector3;
namespace math = engine::math;

// The player serves from the right court's spot with the ball in its hand.
class ServiceStateTest : public testing_support::PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    Build(kSpot);
    MakeBall(true);
    GameActions::OnPlayerAimChanged.AddFunction([this](Vector3) { ++serves; });
    Step(2);  // the hitter takes the point's ball after its first frame
    player->SetServiceState();
  }
  void StickX(float x) { engine::Input::scripted().SetAxis(PlayerInput::kHorizontalAxis, x); }

  const Vector3 kSpot{1.5f, 0.f, -6.9f};
  int serves = 0;
};

TEST_F(ServiceStateTest, WithoutInputTheServeStartsAfterFiveSeconds) {
  ServiceState* serve = Service();
  RunSeconds(4.9);
  EXPECT_FALSE(serve->isServeTriggered);
  EXPECT_FALSE(player->aim->isAllowToMove);
  RunSeconds(0.2);
  EXPECT_TRUE(serve->isServeTriggered);
  EXPECT_TRUE(player->aim->isAllowToMove) << "the marker can be steered while serving";
}

TEST_F(ServiceStateTest, AnyHorizontalInputRestartsTheCount) {
  RunSeconds(4.0);
  StickX(0.01f);
  RunSeconds(0.1);
  StickX(0.f);
  RunSeconds(4.5);
  EXPECT_FALSE(Service()->isServeTriggered);
  EXPECT_NEAR(mover->position().x, kSpot.x, 1e-3f) << "0.01 is inside the deadzone: no side-step";
  RunSeconds(0.6);
  EXPECT_TRUE(Service()->isServeTriggered);
}

TEST_F(ServiceStateTest, OneServePerActivationThenTheRallyStateTakesOver) {
  GameActions::InvokeServiceButtonAction();
  GameActions::InvokeServiceButtonAction();
  bool handedOver = false;
  for (int frame = 0; frame < 64 * 8 && !handedOver; ++frame) {
    Step(1);
    handedOver = Locomotion() != nullptr;
    // Past the animation's end, before the landing, the idle timer must not serve again.
    if (!handedOver && log->Count("Service animation completed") == 1) GameActions::InvokeServiceButtonAction();
  }
  ASSERT_TRUE(handedOver);
  EXPECT_EQ(serves, 1);
  EXPECT_EQ(log->Count("Service animation completed"), 1);
  auto& active = player->statemachine->activeStates;
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0]->stateName, BaseStateName::Aim);
  EXPECT_EQ(active[1]->stateName, BaseStateName::Locomotion);
  EXPECT_FALSE(player->aim->isAllowToMove);
  EXPECT_FALSE(player->aim->spriteImage->activeSelf());
  EXPECT_FALSE(player->animator->GetBool("goingToServe"));
  EXPECT_EQ(ball->LastHitBy(), nullptr) << "a serve records no hitter";
  RunSeconds(6.0);
  EXPECT_EQ(serves, 1);
}

TEST_F(ServiceStateTest, TheSideStepStopsForGoodAtTheBound) {
  StickX(1.f);
  RunSeconds(2.5);
  ServiceState* serve = Service();
  EXPECT_TRUE(serve->isAtBoundary);
  EXPECT_NEAR(mover->position().x, kSpot.x + 2.f, 0.011f);
  EXPECT_FLOAT_EQ(player->animator->GetFloat("ServiceMove"), 0.f);
  StickX(-1.f);
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(player->animator->GetFloat("ServiceMove"), 0.f) << "the stance keeps still for the rest of the serve";
  EXPECT_NEAR(mover->position().x, kSpot.x + 2.f, 0.011f);
}

TEST_F(ServiceStateTest, TheServeAnimationPollGivesUpWithAWarning) {
  // A controller whose serve never reaches the "Service" state.
  player->animator->set_runtimeAnimatorController(nullptr);
  GameActions::InvokeServiceButtonAction();
  ASSERT_TRUE(Service()->isServeTriggered);
  RunSeconds(3.2);
  EXPECT_FALSE(Service()->isServeTriggered);
  EXPECT_TRUE(log->Has(engine::LogType::Warning, "The serve animation did not finish in time; the serve goes on without it."));
}

// Before its first activation the serve state must not move the player by root motion.
class ServiceStateIdleTest : public testing_support::PlayerScene {};

TEST_F(ServiceStateIdleTest, RootMotionIsIgnoredWhileTheStateIsInactive) {
  Build({0.f, 0.f, -6.f});
  // The side-step clip plays and the pooled serve state knows the animator, but is not active.
  player->statemachine->allStates[0]->Init(player);
  player->animator->SetBool("goingToServe", true);
  player->animator->Play("ServeIdle");
  player->animator->SetFloat("ServiceMove", 1.f);
  RunSeconds(1.0);
  EXPECT_NEAR(mover->position().x, 0.f, 1e-3f);
}

}  // namespace

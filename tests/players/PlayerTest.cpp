/*
 * Checks the player as a built whole: its body and arm wiring, the choice of saved character, the
 * state entry points, the animator rebind, the hit effect and the posed limbs. Each test that
 * needs a player calls Build itself, since the saved character has to be in the game data before
 * the player is spawned. The pose tests then step the run and read bone rotations from the body's
 * transforms, comparing them with a pose captured earlier in the same test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "rally/GameActions.h"
#include "tests/players/PlayerScene.h"
#include "tests/support/BodyLook.h"

namespace {

using engine::Vector3;

class PlayerTest : public testing_support::PlayerScene {};

TEST_F(PlayerTest, CreationBuildsTheSavedBodyAndWiresTheArm) {
  // Set before Build, because the body is made from this index while the player is being created.
  GameDataAccessor::gameData->lastCharacterSelected = 3;
  Build({1.f, 0.f, -6.f});
  ASSERT_NE(player->body.get(), nullptr);
  EXPECT_EQ(testing_support::BodyCharacter(player->body.get()), 3) << "the saved character's body";
  EXPECT_EQ(player->body->transform()->parent(), mover);
  EXPECT_EQ(mover->GetChild(0), player->body->transform()) << "the body is the hitter object's first child";
  ASSERT_NE(player->aim.get(), nullptr);
  EXPECT_EQ(player->statemachine->allStates.back().get(), player->aim.get());
  ASSERT_NE(player->playerBallHand.get(), nullptr);
  ASSERT_NE(player->playerPaddlePosition.get(), nullptr);
  EXPECT_TRUE(player->playerBallHand->IsChildOf(player->body->transform()));
  EXPECT_FALSE(player->positionConst->constraintActive());
  EXPECT_EQ(player->rightHandIK->tip.get(), player->animator->GetBoneTransform(engine::HumanBodyBones::RightHand));
  // Two null pointers would pass the comparison above, so the bone is also checked to exist.
  EXPECT_NE(player->rightHandIK->tip.get(), nullptr);
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

TEST_F(PlayerTest, ASavedCharacterOutOfRangeFallsBackToTheFirst) {
  for (int saved : {-1, 8, 1000}) {
    GameDataAccessor::gameData->lastCharacterSelected = saved;
    // Cleared for each value so that the count below is exactly the one error of this call.
    log->Clear();
    EXPECT_EQ(Player::SavedCharacterIndex(), 0) << saved;
    EXPECT_EQ(log->Count(engine::LogType::Error), 1) << saved;
  }
  // The log is not checked from here on; this part shows that spawning uses the same fallback as
  // SavedCharacterIndex.
  GameDataAccessor::gameData->lastCharacterSelected = 1000;
  Build({0.f, 0.f, -6.f});
  EXPECT_EQ(testing_support::BodyCharacter(player->body.get()), 0) << "character 0's body stands in";
}

TEST_F(PlayerTest, StateEntryPointsActivateTheirStateThenAim) {
  Build({0.f, 0.f, -6.f});
  player->SetServiceState();
  // A reference to the machine's own list, so it follows the clearing and the second activation
  // below without being fetched again.
  auto& active = player->statemachine->activeStates;
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0]->stateName, BaseStateName::Service);
  EXPECT_EQ(active[1]->stateName, BaseStateName::Aim);
  // Emptied so that the two entries checked next come from SetLocomotionState alone.
  player->statemachine->ClearActiveState();
  player->SetLocomotionState();
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0]->stateName, BaseStateName::Locomotion);
  EXPECT_EQ(active[1]->stateName, BaseStateName::Aim);
}

TEST_F(PlayerTest, RebindKeepsTheControllerOnTheSavedAvatar) {
  Build({0.f, 0.f, -6.f});
  auto controller = player->animator->runtimeAnimatorController();
  // Moved away from its default first, otherwise the check after the rebind could not tell a reset
  // from a value never set.
  player->animator->SetBool("goingToServe", true);
  GameActions::PlayerInstantiate();
  EXPECT_EQ(player->animator->runtimeAnimatorController(), controller);
  EXPECT_NE(player->animator->avatar(), nullptr);
  EXPECT_FALSE(player->animator->GetBool("goingToServe")) << "a rebind starts from the defaults";
}

TEST_F(PlayerTest, TheHitEffectIsHalfScaleUnderThePlayerForTwoSeconds) {
  Build({0.f, 0.f, -6.f});
  player->InstantiateEffect({0.5f, 1.f, -5.5f});
  engine::Transform* effect = player->transform()->Find("HitEffect");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->localScale(), Vector3(0.5f));
  EXPECT_LT(engine::math::Distance(effect->position(), {0.5f, 1.f, -5.5f}), 1e-4f);
  // The handle reads null once the effect is destroyed, whereas the raw pointer above would
  // dangle.
  engine::Ref<engine::Transform> held = effect;
  // The two waits bracket the lifetime: the effect is still there after 1.9 s and gone after 2.1
  // s.
  RunSeconds(1.9);
  EXPECT_NE(held.get(), nullptr);
  RunSeconds(0.2);
  EXPECT_EQ(held.get(), nullptr);
}

}  // namespace

namespace {

class CharacterPoseTest : public testing_support::PlayerScene {};

TEST_F(CharacterPoseTest, TheFigureTakesTheServeStanceAndReachesWithTheArm) {
  Build({0.f, 0.f, -6.f});
  player->SetServiceState();
  Step(4);
  EXPECT_TRUE(player->animator->GetCurrentAnimatorStateInfo(0).IsName("ServeIdle"));
  engine::Transform* ballArm = player->body->transform()->Find("Hips/Spine/Chest/LeftUpperArm");
  ASSERT_NE(ballArm, nullptr);
  EXPECT_GT(engine::math::Angle(ballArm->localRotation(), engine::math::Identity), 20.f) << "the ball hand is held out";

  // The stance asks the very same arm turn every frame; an arm turned from outside meanwhile is
  // posed again at the next frame.
  const engine::Quaternion held = ballArm->localRotation();
  ballArm->set_localRotation(engine::math::Identity);
  Step();
  EXPECT_LT(engine::math::Angle(ballArm->localRotation(), held), 0.01f) << "the stance wins over the outside turn";
}

// A runner standing still asks for the very same leg turns frame after frame; once it runs the
// legs must swing with every frame, and stopping must bring the standing legs back.
TEST_F(CharacterPoseTest, TheLegsSwingWhileRunningAndSettleWhenTheRunnerStops) {
  Build({0.f, 0.f, -6.f});
  MakeBall(false);
  ball->transform()->set_position({0.f, 1.f, 3.f});
  player->SetLocomotionState();
  Step(10);
  engine::Transform* leg = player->body->transform()->Find("Hips/RightUpperLeg");
  ASSERT_NE(leg, nullptr);
  // The reference pose, read after ten frames of standing; the running and the stopped leg are
  // both measured against it.
  const engine::Quaternion standing = leg->localRotation();

  engine::Input::scripted().SetAxis(PlayerInput::kVerticalAxis, 1.f);
  // Gives the run half a second to get going before the swing is sampled.
  RunSeconds(0.5);
  float widest = 0.f;
  int changes = 0;
  engine::Quaternion last = leg->localRotation();
  // Each of the 20 frames is measured twice: against the standing leg for the size of the swing,
  // and against the previous frame for movement. Asking for 15 changes leaves room for five nearly
  // still frames, such as those where the leg reverses.
  for (int i = 0; i < 20; ++i) {
    Step();
    widest = std::max(widest, engine::math::Angle(leg->localRotation(), standing));
    if (engine::math::Angle(leg->localRotation(), last) > 0.1f) ++changes;
    last = leg->localRotation();
  }
  EXPECT_GT(widest, 10.f) << "the leg swings while running";
  EXPECT_GE(changes, 15) << "the swing moves with the frames";

  engine::Input::scripted().SetAxis(PlayerInput::kVerticalAxis, 0.f);
  // Time for the runner to stop and the leg to come back to within half a degree of its first
  // pose.
  RunSeconds(2.0);
  EXPECT_LT(engine::math::Angle(leg->localRotation(), standing), 0.5f) << "the standing leg again";
}

}  // namespace

/*
 * Checks how an opponent gets its body and animator from the character index in the run-time
 * state, and how it enters its locomotion and service states. The tests set that index before
 * MakeOpponent, then look at the body, hand and markers it leaves on the opponent. Later calls go
 * through the PlayerInstantiate event or straight to the opponent, and the shared animator shows
 * their effect.
 */
#include "tests/players/OpponentFixture.h"
#include "tests/support/BodyLook.h"

using engine::Vector3;
using opponent_test::OpponentTest;

namespace {

class AiPlayerTest : public OpponentTest {};

TEST_F(AiPlayerTest, BodyUnderTheHitterWithItsMarkers) {
  Step();  // the run-time state has loaded the character asset
  runtime->aiSelectedNum = 3;
  MakeOpponent({1, 0, 6});
  engine::GameObject* body = ai->body.get();
  ASSERT_TRUE(body);
  EXPECT_EQ(testing_support::BodyCharacter(body), 3) << "the drawn opponent's body";
  EXPECT_EQ(body->transform()->parent(), ai->aiHit->transform());
  EXPECT_EQ(body->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(body->transform()->localPosition(), Vector3(0));
  ASSERT_TRUE(ai->aiPlayerHand);
  ASSERT_TRUE(ai->aiPlayerPaddlePosition);
  EXPECT_TRUE(ai->aiPlayerHand->IsChildOf(body->transform()));
  EXPECT_EQ(ai->BallHand(), ai->aiPlayerHand.get());
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

TEST_F(AiPlayerTest, BadCharacterIndexFallsBackToTheFirst) {
  Step();
  for (int index : {-1, 99}) {
    runtime->aiSelectedNum = index;
    MakeOpponent({1, 0, 6});
    EXPECT_EQ(testing_support::BodyCharacter(ai->body.get()), 0) << index;
    EXPECT_TRUE(ai->aiPlayerHand);
    GameActions::PlayerInstantiate();  // the avatar rebind asks for the same index
    EXPECT_TRUE(animator->runtimeAnimatorController());
    // The opponent of this pass goes before the next index makes its own.
    engine::Destroy(ai->gameObject());
    Step();
  }
  // Two per index: one from building the opponent, one from the rebind that PlayerInstantiate sets
  // off.
  EXPECT_EQ(log->Count("AI character index -1 is not a character; character 0 is used."), 2);
  EXPECT_EQ(log->Count("AI character index 99 is not a character; character 0 is used."), 2);
}

TEST_F(AiPlayerTest, AvatarRebindOnPlayerInstantiate) {
  Step();
  MakeOpponent({1, 0, 6});
  Step();
  // Avatar and flag are both put out of place first, so the checks below pass only if the event
  // really rebinds.
  animator->set_avatar(nullptr);
  animator->SetBool("goingToServe", true);
  GameActions::PlayerInstantiate();
  ASSERT_TRUE(animator->avatar());
  EXPECT_EQ(animator->avatar(), runtime->GetSelectedAvatar(0));
  EXPECT_EQ(ai->controller, animator->runtimeAnimatorController());
  EXPECT_FALSE(animator->GetBool("goingToServe"));  // rebinding returns the parameters to their defaults
}

TEST_F(AiPlayerTest, EntryPoints) {
  MakeOpponent({1, 0, 6});
  Step();
  ai->SetAILocomotion();
  EXPECT_TRUE(Active(BaseStateName::Locomotion));
  EXPECT_TRUE(animator->GetBool("goingToLocomotion"));
  EXPECT_FLOAT_EQ(animator->GetFloat("ForwardSpeed"), 0.1f);
  ai->statemachine->ClearActiveState();
  ai->SetAIService();
  // Cleared by hand, so only the second SetAIService can have set the flag that is checked next.
  animator->SetBool("goingToServe", false);
  ai->SetAIService();  // already serving: nothing is entered again, the flag is still set
  EXPECT_TRUE(animator->GetBool("goingToServe"));
  EXPECT_EQ(ai->statemachine->activeStates.size(), 1u);
}

}  // namespace

/*
 * Checks the game-wide actions through which rally code announces its events, and the clock text
 * formatter kept beside them. Raising an action with no listener must do nothing, and listeners
 * must run in the order they were added.
 */
#include "rally/GameActions.h"
#include "tests/support/TestRun.h"

using testing_support::RunTest;

// Parts are not padded with zeros and fractions are cut, not rounded, so 59.9 gives 0:59. Without
// the hours part whole hours are dropped, not carried into the minutes: 3725 s is 1 h 2 min 5 s
// and reads 2:5.
TEST(GameActionsFormatTime, Table) {
  struct Row {
    float seconds;
    bool hours;
    const char* text;
  };
  for (const Row& r : {Row{65, false, "1:5"}, Row{59.9f, false, "0:59"}, Row{3725, true, "1:2:5"},
                       Row{3725, false, "2:5"}, Row{0, true, "0:0:0"}})
    EXPECT_EQ(GameActions::FormatTime(r.seconds, r.hours), r.text) << r.seconds;
}

class GameActionsTest : public RunTest {};

TEST_F(GameActionsTest, EveryRaiserWithoutListenersIsANoOpAndListenersRunInOrder) {
  // These calls have no expectations: getting past them is the check, so they must run before a
  // listener is added.
  GameActions::InvokeServiceButtonAction();
  GameActions::InvokeSliceButtonAction();
  GameActions::InvokeNormalShootButtonAction();
  GameActions::InvokeLobShootButtonAction();
  GameActions::InvokeDinkShootButton();
  GameActions::BallWithTargetPosition({1, 0, 2});
  GameActions::InvokeOnServiceHit();
  GameActions::InvokeKitchenEntryLegal();
  GameActions::InvokeCutSceneFinished();
  GameActions::InvokeBallHitCourt();
  GameActions::TriggerPlayerAimChanged({});
  GameActions::CharacterSelected(3);
  GameActions::InvokeTargetPositionForPlayer({});
  GameActions::InvokeBallStopped();
  GameActions::InvokeTwoGroundBounces();
  GameActions::InvokeCutSkipBtnPressed();
  GameActions::InvokeDinkingConditionMet();
  GameActions::InvokeOpponentHitBall();
  GameActions::PlayerInstantiate();
  GameActions::InvokeDinkingModeEnd();

  std::vector<engine::Vector3> got;
  GameActions::OnBallHitByOwner.AddFunction([&](engine::Vector3 p) { got.push_back(p); });
  // Doubles the point so that the two listeners' entries differ and their order can be told.
  GameActions::OnBallHitByOwner.AddFunction([&](engine::Vector3 p) { got.push_back(p * 2.f); });
  GameActions::BallWithTargetPosition({1, 0, 2});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], engine::Vector3(1, 0, 2));
  EXPECT_EQ(got[1], engine::Vector3(2, 0, 4));
}

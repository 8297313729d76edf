/*
 * Drives the end-of-round popup in the real LuckyShot scene: what it shows once activated, and
 * where its buttons lead. The win flag in the shared RuntimeVariables is its input, so tests set
 * it before SetActive(true), and the button tests expect a click to clear it. Clicks need frames
 * on both sides: earlier ones to bind the listeners, later ones to let a scene change finish. A
 * restart destroys the old round, so it has to be looked up again through Round().
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "content/InputBindings.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "match/ControlGuidePanel.h"
#include "tests/modes/LuckyShotFixture.h"

namespace lucky_testing {
namespace {

// The popup draws its message at random, so a test can ask just whether the text belongs to the
// right list.
bool InList(const std::vector<TextMessages>& list, const std::string& text) {
  return std::any_of(list.begin(), list.end(), [&](const TextMessages& m) { return m.description_1 == text; });
}

// Counting instead of looking up one scene exposes a second copy left loaded beside the first;
// each match adds 1.
int ScenesNamed(const std::string& name) {
  int n = 0;
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) n += engine::SceneManager::GetSceneAt(i)->name() == name;
  return n;
}

TEST_F(LuckyShotFixture, PopupShowsTheResultItReadsWhenShown) {
  struct Case {
    bool won;
    const char* headline;
  };
  for (const Case c : {Case{true, "Congratulations"}, Case{false, "Try Again"}}) {
    SCOPED_TRACE(c.headline);
    LoadRound();
    FinalPopup* popup = Round()->finalPopup.get();
    // Stale text makes the later check for an empty string prove that showing the popup clears
    // this field.
    popup->description_2->set_text("left over");
    vars->isLuckyShotWin = c.won;
    // Drops what loading and the previous case logged, so the count below belongs to this
    // activation.
    log->Clear();
    popup->gameObject()->SetActive(true);
    EXPECT_EQ(popup->statusTxt->text(), c.headline);
    EXPECT_TRUE(InList(c.won ? popup->passMessages : popup->failMessages, popup->description_1->text()));
    EXPECT_EQ(popup->description_2->text(), "");
    EXPECT_EQ(log->Count("Pass Messages"), c.won ? 1 : 0);
    // A win that comes after the popup opened does not change what it shows.
    vars->isLuckyShotWin = !c.won;
    Step();
    EXPECT_EQ(popup->statusTxt->text(), c.headline);
  }
}

TEST_F(LuckyShotFixture, PopupMessageIsDrawnFromTheSeed) {
  std::vector<std::string> drawn;
  for (int run = 0; run < 2; ++run) {
    LoadRound();
    FinalPopup* popup = Round()->finalPopup.get();
    // Seeded after loading and right before the draw, so that random numbers used by the scene's
    // start-up cannot shift the result.
    engine::Random::InitState(11);
    popup->gameObject()->SetActive(true);
    drawn.push_back(popup->description_1->text());
  }
  EXPECT_EQ(drawn[0], drawn[1]);
}

TEST_F(LuckyShotFixture, PopupWithAnEmptyListStillSetsTheHeadline) {
  LoadRound();
  FinalPopup* popup = Round()->finalPopup.get();
  // With nothing to draw from, the message text is left as it was, while the headline still
  // follows the win flag.
  popup->failMessages.clear();
  popup->description_1->set_text("before");
  vars->isLuckyShotWin = false;
  popup->gameObject()->SetActive(true);
  EXPECT_EQ(popup->statusTxt->text(), "Try Again");
  EXPECT_EQ(popup->description_1->text(), "before");
}

TEST_F(LuckyShotFixture, RestartPlaysTheRoundAgainOnOneBackdrop) {
  LoadRound();
  vars->isLuckyShotWin = true;
  FinalPopup* popup = Round()->finalPopup.get();
  popup->gameObject()->SetActive(true);
  Step(2);  // its buttons are bound at its first frame
  // A Ref turns false once its object is destroyed, which is tested below; a raw pointer would
  // dangle there.
  const engine::Ref<LuckyShot> before = Round();
  ASSERT_TRUE(popup->restartBtn->Click());
  // The click itself clears the flag, before another frame runs.
  EXPECT_FALSE(vars->isLuckyShotWin);
  Step(4);
  ASSERT_NE(Round(), nullptr);
  EXPECT_FALSE(before);  // the old round went with its scene
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "LuckyShot");
  EXPECT_EQ(ScenesNamed("LuckyShot"), 1);
  EXPECT_EQ(ScenesNamed("Env"), 1);
  // The new round starts at its guide, with a fresh pool and no popup.
  EXPECT_TRUE(Round()->controlGuidePanel->gameObject()->activeInHierarchy());
  EXPECT_FALSE(Round()->finalPopup->gameObject()->activeSelf());
}

TEST_F(LuckyShotFixture, MoreGamesWithoutALinkOpensNothingAndKeepsThePopup) {
  LoadRound();
  vars->isLuckyShotWin = true;
  FinalPopup* popup = Round()->finalPopup.get();
  popup->gameObject()->SetActive(true);
  Step(2);
  // Leaves just the click's own output for the URL and warning checks.
  log->Clear();
  ASSERT_TRUE(popup->moreGames->Click());
  Step();
  EXPECT_FALSE(vars->isLuckyShotWin);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  for (const auto& line : log->lines()) EXPECT_EQ(line.text.find("URL"), std::string::npos) << line.text;
  EXPECT_EQ(log->Count(engine::LogType::Warning), 0);
}

TEST_F(LuckyShotFixture, MenuButtonLeavesForTheMenu) {
  LoadRound();
  vars->isLuckyShotWin = true;
  FinalPopup* popup = Round()->finalPopup.get();
  popup->gameObject()->SetActive(true);
  Step(2);
  ASSERT_TRUE(popup->menuBtn->Click());
  Step(3);
  EXPECT_FALSE(vars->isLuckyShotWin);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "UIScene");
  EXPECT_EQ(ScenesNamed("LuckyShot"), 0);
}

}  // namespace
}  // namespace lucky_testing

namespace lucky_testing {
namespace {

// The same service button acts as Continue while the guide is up and as restart while the popup is
// up.
TEST_F(LuckyShotFixture, ServeButtonAnswersTheGuideAndThePopup) {
  LuckyShot* round = LoadRound();
  Step();
  engine::Input::scripted().Press(content::input::kService);
  Step(2);
  EXPECT_FALSE(round->controlGuidePanel->gameObject()->activeSelf());
  EXPECT_EQ(CountOf("set-up"), 1);
  // The popup is forced open here, with no need to play the round to its end.
  round->finalPopup->gameObject()->SetActive(true);
  Step(2);
  const engine::Ref<LuckyShot> before = round;
  engine::Input::scripted().Press(content::input::kService);
  Step(3);
  EXPECT_FALSE(before);
  ASSERT_NE(Round(), nullptr);
  EXPECT_TRUE(Round()->controlGuidePanel->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace lucky_testing

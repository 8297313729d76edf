/*
 * Checks how the tutorial sets up its player and ball, and what its tap button does. The templates
 * and service spots are assigned before the first Step, because the manager builds the player and
 * the ball during it. With no template assigned, the same Step logs an error and leaves the player
 * empty.
 */
#include "content/Players.h"
#include "content/Rally.h"
#include "data/RuntimeVariables.h"
#include "match/Tutorial.h"
#include "players/PlayerHit.h"
#include "players/PlayerInput.h"
#include "tests/support/TestRun.h"

namespace {

class TutorialTest : public testing_support::RunTest {};

TEST_F(TutorialTest, ThePlayerStandsAtTheThirdSpotWithTheBallAndInputOn) {
  engine::GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
  auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
  tutorial->playerPrefab = engine::Resources::Load<engine::Template>(content::kPlayerTemplate);
  tutorial->serviceData = engine::Resources::Load<SerivceData>(content::kServiceSpots);
  tutorial->ball = engine::Resources::Load<engine::Template>(content::kBallTemplate);
  // The third spot is read by index below, so a shorter list has to stop the test here.
  ASSERT_TRUE(tutorial->serviceData && tutorial->serviceData->serviceInfo.size() >= 3);
  Step();
  ASSERT_TRUE(tutorial->player);
  ASSERT_TRUE(tutorial->cloneBall);
  // Both must hold the very same ball, not one copy each.
  EXPECT_EQ(tutorial->player->cloneBall.get(), tutorial->cloneBall.get());
  const auto& spot = tutorial->serviceData->serviceInfo[2].playerData;
  // The position is taken from the hitting part's transform, since that is what has to stand on
  // the spot.
  const engine::Vector3 at = tutorial->player->hitting->transform()->position();
  EXPECT_NEAR(glm::distance(at, spot.position), 0.f, 0.05f);
  EXPECT_TRUE(tutorial->player->playerInput->isInputEnabled);
  EXPECT_EQ(tutorial->playerCourtZoneMesh.get(), tutorial->player->playerTargetArea.get());
  // (The bare player logs what a match scene would give it; the tutorial itself says nothing.)
  for (const auto& l : log->lines()) EXPECT_EQ(l.text.find("TutorialManager"), std::string::npos) << l.text;
}

TEST_F(TutorialTest, TheTapButtonOnlyLogsTapAgain) {
  auto* ui = engine::GameObject::Create("TutorialUI")->AddComponent<TutorialUI>();
  ui->coachScreen = engine::GameObject::Create("Coach")->AddComponent<CoachScreen>();
  ui->tapToContinue = engine::GameObject::Create("Tap")->AddComponent<engine::Button>();
  Step();
  // One press gives exactly one line in the log.
  ui->tapToContinue->onClick.Invoke();
  EXPECT_EQ(log->Count("Tap Again!"), 1);
}

TEST_F(TutorialTest, WithoutAPlayerTemplateItSaysSoAndMakesNoPlayer) {
  auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
  Step();
  EXPECT_FALSE(tutorial->player);
  // Exactly one error: the missing template is reported once and not again by later steps of the
  // set-up.
  EXPECT_EQ(log->Count(engine::LogType::Error), 1);
}

}  // namespace

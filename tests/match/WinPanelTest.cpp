/*
 * Makes the win and lose panels from their templates and checks the continue button and the
 * character preview. The match state in vars is filled in before a panel is made, and a few frames
 * then let the panel set itself up. Continue is judged by the changed state, the scene that loads
 * and the music; the preview by its camera, texture, layer and animated model, and by their
 * removal when the panel is switched off.
 */
#include <gtest/gtest.h>

#include "data/GameDataAccessor.h"
#include "data/PlayerStats.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/render/Texture.h"
#include "match/WinPanel.h"
#include "tests/match/MatchFixture.h"

using match_testing::MatchFixture;

namespace {

class WinPanelTest : public MatchFixture {
 protected:
  // The panel comes back before any frame has run, so callers Step before they read its preview or
  // texts.
  WinPanel* Panel(WinPanel::WinType type) {
    auto tmpl = engine::Resources::Load<engine::Template>(type == WinPanel::WinType::WinPanel ? content::kWinPanelTemplate
                                                                                            : content::kLosePanelTemplate);
    return engine::Instantiate(tmpl)->GetComponent<WinPanel>();
  }
};

TEST_F(WinPanelTest, ContinueMovesOrEndsTheTournamentAndActsOnce) {
  struct Case {
    WinPanel::WinType type;
    bool tournament;
    int round;
    bool expectTournament, expectMatchWin;
    int expectRound;
  };
  // A tournament win in round 2 moves on to round 3 and flags the match as won; a loss ends the
  // tournament and puts the round back to 0. A win outside a tournament leaves the round at 2.
  const Case cases[] = {
      {WinPanel::WinType::WinPanel, true, 2, true, true, 3},
      {WinPanel::WinType::WinPanel, false, 2, false, false, 2},
      {WinPanel::WinType::LosePanel, true, 2, false, false, 0},
      {WinPanel::WinType::LosePanel, false, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    engine::SceneManager::CreateScene("Result");
    vars->isTournament = c.tournament;
    vars->tourn_Round = c.round;
    // Cleared for each row, or the true left by the first one would carry into the next.
    vars->t_playerMatchWin = false;
    // The score and the started flag begin away from their reset values, so that the checks can
    // see continue clear them.
    vars->playerScore = 11;
    vars->isMatchStarted = true;
    WinPanel* panel = Panel(c.type);
    SoundManager::Instance()->PlayGameplayMusic(false);
    Step(2);
    // Pressed twice before the menu loads.
    panel->continueBtn->onClick.Invoke();
    // Were the second press obeyed, the first row would end in round 4 instead of 3.
    panel->continueBtn->onClick.Invoke();
    EXPECT_EQ(vars->isTournament, c.expectTournament);
    EXPECT_EQ(vars->t_playerMatchWin, c.expectMatchWin);
    EXPECT_EQ(vars->tourn_Round, c.expectRound);
    EXPECT_EQ(vars->playerScore, 0);
    EXPECT_FALSE(vars->isMatchStarted);
    Step();
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), content::kUIScene);
    // Gives the music time to change over to the menu's.
    RunSeconds(2.0);
    EXPECT_EQ(Music(), "menu");
  }
}

TEST_F(WinPanelTest, PreviewShowsTheCharacterOnItsOwnLayer) {
  engine::SceneManager::CreateScene("Result");
  GameDataAccessor::gameData->playerStats->set_XP(1250);
  GameDataAccessor::gameData->playerStats->set_KoraRating(3.55f);
  // The index counts from 0 and the layer names from 1, so character 2 is drawn on "Character_3".
  vars->currentCharacterSelected = 2;
  WinPanel* panel = Panel(WinPanel::WinType::LosePanel);
  Step(2);
  EXPECT_EQ(panel->xpTxt->text(), "1250");
  EXPECT_EQ(panel->koraRating->text(), "3.55");
  ASSERT_NE(panel->renderTexture(), nullptr);
  EXPECT_EQ(panel->renderTexture()->width(), 512);
  EXPECT_EQ(panel->renderTexture()->depth(), 16);
  EXPECT_EQ(panel->playerImage->texture, panel->renderTexture());
  engine::Camera* cam = panel->camera();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->gameObject()->name(), "CharacterPreviewCamera");
  const int layer = engine::LayerMask::NameToLayer("Character_3");
  // A name without a layer gives a negative number, which must not reach the shift below.
  ASSERT_GE(layer, 0);
  // A single bit: the camera draws this character's layer and nothing else.
  EXPECT_EQ(cam->cullingMask, 1u << layer);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 35.f);
  // Zero alpha leaves the picture transparent around the character.
  EXPECT_EQ(cam->backgroundColor.a, 0.f);
  // No spawn point: the camera stands at the offset looking along its first direction.
  const engine::Vector3 at = cam->transform()->position();
  EXPECT_NEAR(glm::length(at - engine::Vector3(0.f, 1.5f, -5.f)), 0.f, 1e-5f);
  EXPECT_NEAR(glm::length(cam->transform()->forward() - engine::math::Forward), 0.f, 1e-5f);
  engine::GameObject* model = panel->currentCharacter();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->layer(), layer);
  // Angles read back between 0 and 360, so a turn of -145.6 shows as 214.4.
  EXPECT_NEAR(model->transform()->eulerAngles().y, 360.f - 145.6f, 0.01f);
  // The lose trigger on the first child's animator takes it into the lose pose.
  auto* animator = model->transform()->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->runtimeAnimatorController(), panel->animatorController);
  // The animator needs further frames to pass from the trigger into the pose.
  Step(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Lose"));
  // Switched off: the preview is gone.
  panel->gameObject()->SetActive(false);
  // The removal is checked after a frame has run, not straight after the switch.
  Step();
  EXPECT_EQ(panel->camera(), nullptr);
  EXPECT_EQ(panel->renderTexture(), nullptr);
  EXPECT_TRUE(engine::GameObject::Find("CharacterPreviewCamera") == nullptr);
}

// Index 40 asks for "Character_41", which does not exist. The panel logs the error and still makes
// its camera, but with an empty mask, so it draws no layer at all instead of every one.
TEST_F(WinPanelTest, AMissingLayerGivesAnEmptyPreview) {
  engine::SceneManager::CreateScene("Result");
  vars->currentCharacterSelected = 40;
  WinPanel* panel = Panel(WinPanel::WinType::WinPanel);
  Step(2);
  EXPECT_TRUE(log->Has(engine::LogType::Error, "Layer 'Character_41' not found. Please create it in Tags and Layers."));
  ASSERT_NE(panel->camera(), nullptr);
  EXPECT_EQ(panel->camera()->cullingMask, 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include "audio/SoundClips.h"
#include "audio/SoundManager.h"
#include "engine/core/FindObjects.h"
#include "engine/render/Volume.h"
#include "engine/ui/UISystem.h"
#include "match/GameManager.h"
#include "match/GamePlayTopBar.h"
#include "match/HudUI.h"
#include "match/MatchLinks.h"
#include "match/UIManager.h"
#include "stadium/CourtGenerator.h"
#include "tests/match/MatchUiFixture.h"

namespace {

class HudUITest : public MatchUiFixture {
 protected:
  HudUI* MakeHud() {
    engine::GameObject* go = Make(content::templates::kHud);
    return go ? go->GetComponent<HudUI>() : nullptr;
  }
  // Whether the backdrop's court is drawn blurred: the depth of field of the volume that the
  // registered court dresser holds.
  bool CourtBlurred() const {
    auto* court = dynamic_cast<CourtGenerator*>(vars->courtShader.get());
    engine::Volume* volume = court ? court->globalVolume.get() : nullptr;
    return volume && volume->profile && volume->profile->depthOfField && volume->profile->depthOfField->active;
  }
};

TEST_F(HudUITest, VisibilityTable) {
  struct Case {
    bool mobile;
    BaseStateName state;
    bool service, shots, dink, joystick;
  };
  const Case cases[] = {
      {true, BaseStateName::Service, true, false, false, true},
      {true, BaseStateName::Locomotion, false, true, false, true},
      {true, BaseStateName::Dink, false, false, true, true},
      {true, BaseStateName::Aim, false, false, false, true},
      {true, BaseStateName::None, false, false, false, true},
      {false, BaseStateName::Service, false, false, false, false},
      {false, BaseStateName::Locomotion, false, false, false, false},
      {false, BaseStateName::Dink, false, false, false, false},
      {false, BaseStateName::None, false, false, false, false},
  };
  HudUI* hud = MakeHud();
  ASSERT_NE(hud, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mobile ? "Mobile " : "PC ") + ToString(c.state));
    SetMobile(c.mobile);
    hud->SetHudUIState(c.state);
    EXPECT_EQ(hud->serviceBtns->activeSelf(), c.service);
    EXPECT_EQ(hud->hudButtons->activeSelf(), c.shots);
    EXPECT_EQ(hud->dinkBtns->activeSelf(), c.dink);
    EXPECT_EQ(hud->joystick->activeSelf(), c.joystick);
  }
  // On PC the groups are left as they were: a group shown before stays.
  SetMobile(true);
  hud->SetHudUIState(BaseStateName::Service);
  SetMobile(false);
  hud->SetHudUIState(BaseStateName::Locomotion);
  EXPECT_TRUE(hud->serviceBtns->activeSelf());
  EXPECT_FALSE(hud->joystick->activeSelf());
}

// Pause stops time, hides the pause button and (with a conductor) the top bar, blurs the court
// and shows the panel; Continue undoes it; Quit goes to the menu with the match state reset.
TEST_F(HudUITest, PauseContinuePauseQuit) {
  engine::SceneManager::Register(HudUI::kMenuScene, [] { engine::GameObject::Create("Menu"); });
  engine::SceneManager::LoadSceneNow("Env");
  engine::SceneManager::CreateScene("GamePlay");
  engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  engine::GameObject* canvas = Make(content::templates::kMatchCanvas);
  ASSERT_NE(canvas, nullptr);
  GamePlayTopBar* bar = UIManager::Instance()->gamePlayTopBar.get();
  HudUI* hud = MakeHud();
  vars->hudUI = hud;
  vars->playerScore = 7;
  vars->aiScore = 5;
  vars->isMatchStarted = true;
  vars->currentLevelSelected = 4;
  GameDataAccessor::gameData->lastEnvSelected = 2;
  // The sound service of the start-up scene, playing the match's music.
  engine::GameObject* soundObject = engine::GameObject::Create("SoundManager");
  engine::DontDestroyOnLoad(soundObject);
  auto* sound = soundObject->AddComponent<SoundManager>();
  sound->soundClips = engine::Resources::Load<SoundClips>("SoundClips");
  Step();
  sound->PlayGameplayMusic(false);
  auto& ui = engine::Run::Get<engine::UISystem>();

  ASSERT_TRUE(ui.Press(hud->pauseBtn.get())) << ui.lastPressFailure();
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_FALSE(hud->pauseBtn->gameObject()->activeSelf());
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  EXPECT_TRUE(CourtBlurred());
  EXPECT_TRUE(hud->warningPanel->activeSelf());
  Step(10);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);

  ASSERT_TRUE(ui.Press(hud->continueBtn.get())) << ui.lastPressFailure();
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_TRUE(hud->pauseBtn->gameObject()->activeSelf());
  EXPECT_TRUE(bar->gameObject()->activeSelf());
  EXPECT_FALSE(CourtBlurred());
  EXPECT_FALSE(hud->warningPanel->activeSelf());

  ASSERT_TRUE(ui.Press(hud->pauseBtn.get()));
  ASSERT_TRUE(ui.Press(hud->quitBtn.get())) << ui.lastPressFailure();
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_EQ(vars->hudUI.get(), nullptr);
  EXPECT_EQ(vars->playerScore, 0);
  EXPECT_EQ(vars->aiScore, 0);
  EXPECT_FALSE(vars->isMatchStarted);
  EXPECT_EQ(vars->currentLevelSelected, 2);
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), HudUI::kMenuScene);
  // The menu's music takes over (its fade in has begun).
  EXPECT_EQ(sound->currentMusic, sound->soundClips->musicClips.mainMenuMusic);
  RunSeconds(2.0);
  EXPECT_TRUE(sound->IsMusicPlaying());
  EXPECT_EQ(sound->currentMusic, sound->soundClips->musicClips.mainMenuMusic);
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

// Without a conductor (Lucky Shot) the top bar is left alone and pause still works.
TEST_F(HudUITest, PauseAndContinueWithoutAConductor) {
  engine::SceneManager::LoadSceneNow("Env");
  engine::SceneManager::CreateScene("LuckyShot");
  HudUI* hud = MakeHud();
  // A volume of someone else's (a preview's) is not the court's: pausing leaves it alone.
  auto otherProfile = std::make_shared<engine::VolumeProfile>();
  otherProfile->depthOfField = std::make_shared<engine::DepthOfField>();
  engine::GameObject::Create("PreviewVolume")->AddComponent<engine::Volume>(otherProfile);
  Step();
  ASSERT_NE(vars->courtShader.get(), nullptr) << "the backdrop registers its court dresser";
  hud->PauseBtnReference();
  EXPECT_TRUE(hud->warningPanel->activeSelf());
  EXPECT_TRUE(CourtBlurred());
  EXPECT_FALSE(otherProfile->depthOfField->active);
  hud->ContinueBtnReference();
  EXPECT_FALSE(hud->warningPanel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(CourtBlurred());
}

}  // namespace

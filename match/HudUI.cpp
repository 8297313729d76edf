/*
 * Runs the match's touch controls and its pause. The player's state picks the button group shown
 * on mobile, and enabling or disabling the HUD connects or disconnects the touch controller. Pause
 * stops game time, hides the top bar, blurs the court and opens the panel. From there continue
 * reverses those steps, while quit clears the match state and loads the menu.
 */
#include "match/HudUI.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "match/GamePlayTopBar.h"
#include "match/MatchLinks.h"
#include "data/RuntimeVariables.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void HudUI::OnEnable() {
  if (touchController) touchController->Connect();
}

void HudUI::OnDisable() {
  if (touchController) touchController->Disconnect();
}

void HudUI::Start() {
  if (pauseBtn) pauseBtn->onClick.AddListener([this] { PauseBtnReference(); });
  if (quitBtn) quitBtn->onClick.AddListener([this] { QuitBtnReference(); });
  if (continueBtn) continueBtn->onClick.AddListener([this] { ContinueBtnReference(); });
}

void HudUI::SetHudUIState(BaseStateName stateName) {
  if (MatchLinks::IsMobile()) {
    // Each group is set on every call, so a state that is none of these three hides them all and
    // leaves the joystick alone.
    Show(serviceBtns, stateName == BaseStateName::Service);
    Show(hudButtons, stateName == BaseStateName::Locomotion);
    Show(dinkBtns, stateName == BaseStateName::Dink);
    Show(joystick, true);
  } else {
    Show(joystick, false);
  }
}

void HudUI::SetTargetCameraToJoyStick(engine::Camera* camera) {
  if (canvas) canvas->worldCamera = camera;
}

void HudUI::PauseBtnReference() {
  engine::Time::set_timeScale(0.f);
  if (pauseBtn) pauseBtn->gameObject()->SetActive(false);
  // Deactivating the bar also drops its score listeners; continue brings them back together with
  // the bar.
  if (MatchLinks::HasConductor())
    if (GamePlayTopBar* bar = MatchLinks::ConductorTopBar()) bar->gameObject()->SetActive(false);
  MatchLinks::SetCourtDepthOfField(true);
  Show(warningPanel, true);
}

void HudUI::ContinueBtnReference() {
  engine::Time::set_timeScale(1.f);
  if (pauseBtn) pauseBtn->gameObject()->SetActive(true);
  if (MatchLinks::HasConductor())
    if (GamePlayTopBar* bar = MatchLinks::ConductorTopBar()) bar->gameObject()->SetActive(true);
  MatchLinks::SetCourtDepthOfField(false);
  Show(warningPanel, false);
}

void HudUI::QuitBtnReference() {
  MatchLinks::ShowInterstitialAd();
  // The time scale is global and still 0 from the pause, so without this the menu would come up
  // with game time stopped.
  engine::Time::set_timeScale(1.f);
  engine::SceneManager::LoadScene(kMenuScene);
  MatchLinks::PlayMenuMusicWithFade();
  if (RuntimeVariables* rv = RuntimeVariables::Instance()) {
    rv->hudUI = nullptr;
    // The scores are kept outside the scene and would otherwise carry over into the next match.
    rv->aiScore = 0;
    rv->playerScore = 0;
    rv->isMatchStarted = false;
    rv->currentLevelSelected = MatchLinks::LastEnvSelected();
    // Leaving a tournament match ends the tournament as a loss would: no round is won by leaving.
    if (rv->isTournament) {
      rv->isTournament = false;
      rv->tourn_Round = 0;
      rv->t_playerMatchWin = false;
    }
  }
  MatchLinks::HideBanner();
}

HudUI* HudUI::Current() {
  RuntimeVariables* rv = RuntimeVariables::Instance();
  // A registered HUD of another kind fails the cast and gives nullptr too.
  return rv ? dynamic_cast<HudUI*>(rv->hudUI.get()) : nullptr;
}

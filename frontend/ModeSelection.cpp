/*
 * Runs the mode choice: the buttons are wired once at start, and each showing puts them off to the
 * side and slides them back in. The stored resting places and the button list share one index, so
 * both loops stop at the shorter of the two. Depth of field is on exactly between enable and
 * disable.
 */
#include "frontend/ModeSelection.h"

#include "engine/tween/Tweens.h"
#include "frontend/GlobalUIManager.h"
#include "frontend/MenuScenes.h"
#include "data/RuntimeVariables.h"
#include "stadium/CourtGenerator.h"

namespace {
void SetDepthOfField(bool on) {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (vars && vars->courtShader) vars->courtShader->SetDepthOfField(on);
}
}  // namespace

void ModeSelection::Start() {
  if (careerBtn) careerBtn->onClick.AddListener([this] { CareerBtnReference(); });
  if (luckyShotBtn) luckyShotBtn->onClick.AddListener([this] { LuckyShotReference(); });
  if (tutorialBtn) tutorialBtn->onClick.AddListener([this] { TutorialBtnReference(); });
  if (tournmentBtn) tournmentBtn->onClick.AddListener([this] { TournmentBtnReference(); });
}

void ModeSelection::OnEnable() {
  // The places are read once only. A later showing may find a button still off to the side from a
  // slide cut short, and reading again would take that for its resting place.
  if (!positionsStored) {
    originalPositions.clear();
    // An empty entry still gets a place, so that the indexes of both lists keep matching.
    for (const auto& b : modeButtons) originalPositions.push_back(b ? b->anchoredPosition() : engine::Vector2(0.f));
    positionsStored = true;
  }
  for (size_t i = 0; i < modeButtons.size() && i < originalPositions.size(); ++i)
    if (engine::RectTransform* b = modeButtons[i].get()) {
      // A slide left from the last showing would go on writing the position set below.
      engine::Tweens::KillTweensOf(b);
      b->set_anchoredPosition({originalPositions[i].x + kSlideFrom, originalPositions[i].y});
    }
  StartCoroutine(SlideInRoutine());
  SetDepthOfField(true);
}

void ModeSelection::OnDisable() { SetDepthOfField(false); }

engine::Routine ModeSelection::SlideInRoutine() {
  for (size_t i = 0; i < modeButtons.size() && i < originalPositions.size(); ++i) {
    engine::RectTransform* b = modeButtons[i].get();
    if (!b) continue;
    // The tween's callbacks keep their own reference and test it at every call, so they do nothing
    // once it is empty.
    engine::Ref<engine::RectTransform> held = b;
    engine::Tween slide = engine::Tweens::To([held] { return held ? held->anchoredPosition() : engine::Vector2(0.f); },
                                             [held](engine::Vector2 p) {
                                               if (held) held->set_anchoredPosition(p);
                                             },
                                             originalPositions[i], moveDuration, b);
    slide.SetEase(easeType);
    // Waiting here makes the slides follow one another: at 0.5 seconds each, the third button sets
    // off after about one second.
    co_await slide;
  }
}

void ModeSelection::CareerBtnReference() {
  if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->LevelSelectionPanel();
}

void ModeSelection::LuckyShotReference() { MenuScenes::LoadWithBackdrop(MenuScenes::kLuckyShot); }

void ModeSelection::TutorialBtnReference() {}

void ModeSelection::TournmentBtnReference() {
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) {
    // Round and flag are set before the panel opens, so it already finds a tournament at round 0.
    vars->tourn_Round = 0;
    vars->isTournament = true;
  }
  if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->TournmentSelectionPanel();
}

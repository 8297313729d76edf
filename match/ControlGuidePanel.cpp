/*
 * Fills the guide with one row per asset entry, then waits for Continue. The press locks the
 * button and shrinks the popup, and only the end of the shrink starts the point and hides the
 * panel.
 */
#include "match/ControlGuidePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/ControlGuideRow.h"
#include "match/MatchLinks.h"
#include "engine/tween/Tweens.h"

void ControlGuidePanel::Start() {
  AssginDataFromScriptable();
  if (continueButton) continueButton->onClick.AddListener([this] { ContineBtnReference(); });
}

void ControlGuidePanel::AssginDataFromScriptable() {
  if (!controlGuideScriptable || !controlGuideRowPrefab || !controlGuideRowParent) return;
  for (const KeyboardDetails& d : controlGuideScriptable->keyboardDetails) {
    engine::GameObject* row = engine::Instantiate(*controlGuideRowPrefab, controlGuideRowParent.get());
    if (!row) continue;
    if (auto* r = row->GetComponent<ControlGuideRow>()) r->SetData(d.headingTxt, d.keyTxt);
  }
}

void ControlGuidePanel::ContineBtnReference() {
  if (continued_) return;
  continued_ = true;
  if (continueButton) continueButton->interactable = false;
  auto finish = [this] {
    if (MatchLinks::HasConductor()) MatchLinks::StartGameAfterCutScene();
    gameObject()->SetActive(false);
  };
  // Without a popup there is no tween whose completion could call finish, so it runs here;
  // otherwise the point would never start.
  if (!popUpUI) {
    finish();
    return;
  }
  engine::Tweens::ScaleLocal(popUpUI.get(), 0.f, kShrinkSeconds).SetEase(engine::Ease::InOutSine).OnComplete(finish);
}

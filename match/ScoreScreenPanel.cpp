#include "match/ScoreScreenPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/GamePlayTopBar.h"
#include "engine/tween/Tweens.h"
#include "match/RuleManager.h"
#include "data/RuntimeVariables.h"

void ScoreScreenPanel::UpdatePlayerScore(std::string score) {
  if (!playerTxt) return;
  playerTxt->set_text(std::move(score));
  AnimateTextScale(playerTxt.get());
}

void ScoreScreenPanel::UpdateAIScore(std::string score) {
  if (!aiTextMesh) return;
  aiTextMesh->set_text(std::move(score));
  AnimateTextScale(aiTextMesh.get());
}

void ScoreScreenPanel::AnimateTextScale(engine::Text* text) {
  if (!text) return;
  engine::Transform* t = text->transform();
  // Two pops on one text would fight over its scale; the newest wins.
  engine::Tweens::KillTweensOf(t);
  t->set_localScale(engine::Vector3(1));
  engine::Tweens::NewSequence(t)
      .Append(engine::Tweens::ScaleLocal(t, kPopScale, kPopSeconds).SetEase(engine::Ease::OutQuad))
      .Append(engine::Tweens::ScaleLocal(t, 1.f, kPopSeconds).SetEase(engine::Ease::InQuad));
}

void ScoreScreenPanel::OnCompleteFunct() {
  const RuntimeVariables* rv = RuntimeVariables::Instance();
  UpdatePlayerScore(std::to_string(rv ? rv->playerScore : 0));
  UpdateAIScore(std::to_string(rv ? rv->aiScore : 0));
}

void ScoreScreenPanel::OnEnable() {
  RuleManager::OnPlayerScoreUpdated.Add(this, &ScoreScreenPanel::UpdatePlayerScore);
  RuleManager::OnAIScoreUpdated.Add(this, &ScoreScreenPanel::UpdateAIScore);
  if (GamePlayTopBar* bar = topBarForImgs.get()) bar->SetSpriteAvatar(playerAvatar.get(), aiAvatar.get());
  // The first frame is drawn before the pop at the panel's first update, so the numbers it shows
  // must already be the new ones, not the last point's.
  const RuntimeVariables* rv = RuntimeVariables::Instance();
  if (playerTxt) playerTxt->set_text(std::to_string(rv ? rv->playerScore : 0));
  if (aiTextMesh) aiTextMesh->set_text(std::to_string(rv ? rv->aiScore : 0));
}

void ScoreScreenPanel::Start() { OnCompleteFunct(); }

void ScoreScreenPanel::OnDisable() {
  RuleManager::OnPlayerScoreUpdated.Remove(this, &ScoreScreenPanel::UpdatePlayerScore);
  RuleManager::OnAIScoreUpdated.Remove(this, &ScoreScreenPanel::UpdateAIScore);
}

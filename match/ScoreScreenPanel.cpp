#include "match/ScoreScreenPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/GamePlayTopBar.h"
#include "match/MatchLinks.h"
#include "match/UiAnimation.h"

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
  if (!text || !isActiveAndEnabled()) return;
  // Two pops on one text would fight over its scale; the newest wins.
  engine::Coroutine& slot = text == playerTxt.get() ? playerPop_ : aiPop_;
  StopCoroutine(slot);
  slot = ui_animation::Pop(this, text->transform());
}

void ScoreScreenPanel::OnCompleteFunct() {
  UpdatePlayerScore(std::to_string(MatchLinks::PlayerScore()));
  UpdateAIScore(std::to_string(MatchLinks::AIScore()));
}

void ScoreScreenPanel::OnEnable() {
  MatchLinks::OnPlayerScoreUpdated().Add(this, &ScoreScreenPanel::UpdatePlayerScore);
  MatchLinks::OnAIScoreUpdated().Add(this, &ScoreScreenPanel::UpdateAIScore);
  if (GamePlayTopBar* bar = topBarForImgs.get()) bar->SetSpriteAvatar(playerAvatar.get(), aiAvatar.get());
}

void ScoreScreenPanel::Start() {
  UpdatePlayerScore(std::to_string(MatchLinks::PlayerScore()));
  UpdateAIScore(std::to_string(MatchLinks::AIScore()));
}

void ScoreScreenPanel::OnDisable() {
  MatchLinks::OnPlayerScoreUpdated().Remove(this, &ScoreScreenPanel::UpdatePlayerScore);
  MatchLinks::OnAIScoreUpdated().Remove(this, &ScoreScreenPanel::UpdateAIScore);
}

#include "match/GamePlayTopBar.h"

#include "match/MatchLinks.h"

void GamePlayTopBar::UpdatePlayerScore(std::string score) {
  if (playerTxt) playerTxt->set_text(std::move(score));
}

void GamePlayTopBar::UpdateAIScore(std::string score) {
  if (aiTextMesh) aiTextMesh->set_text(std::move(score));
}

void GamePlayTopBar::SetSpriteAvatar(engine::Image* playerImg, engine::Image* aiImg) {
  if (!avatarSprites) return;
  if (playerImg) playerImg->sprite = avatarSprites->At(MatchLinks::LastCharacterSelected());
  if (aiImg) aiImg->sprite = avatarSprites->At(MatchLinks::AiSelectedNum());
}

void GamePlayTopBar::OnEnable() {
  MatchLinks::OnPlayerScoreUpdated().Add(this, &GamePlayTopBar::UpdatePlayerScore);
  MatchLinks::OnAIScoreUpdated().Add(this, &GamePlayTopBar::UpdateAIScore);
  const std::string profileName = MatchLinks::ProfilePlayerName();
  const std::string aiName = MatchLinks::AiNameSelected();
  if (serviceTxt) serviceTxt->set_text(MatchLinks::CurrentServer() == PlayerType::AI ? aiName : profileName);
  SetSpriteAvatar(playerData.playerImg.get(), aiData.playerImg.get());
  if (playerData.playerName) playerData.playerName->set_text(profileName);
  if (aiData.playerName) aiData.playerName->set_text(aiName);
}

void GamePlayTopBar::Start() {
  UpdatePlayerScore(std::to_string(MatchLinks::PlayerScore()));
  UpdateAIScore(std::to_string(MatchLinks::AIScore()));
  SetSpriteAvatar(playerData.playerImg.get(), aiData.playerImg.get());
}

void GamePlayTopBar::OnDisable() {
  MatchLinks::OnPlayerScoreUpdated().Remove(this, &GamePlayTopBar::UpdatePlayerScore);
  MatchLinks::OnAIScoreUpdated().Remove(this, &GamePlayTopBar::UpdateAIScore);
}

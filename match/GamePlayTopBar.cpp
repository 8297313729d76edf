/*
 * Fills the strip at the top of the match from the run-time state and the profile, then keeps its
 * scores current. Enabling subscribes it to RuleManager's two static score events and writes the
 * names and avatars. Start writes the stored scores, so the strip doesn't depend on an event for
 * its first numbers, and disabling unsubscribes. A text or image that isn't set is skipped.
 */
#include "match/GamePlayTopBar.h"

#include "match/MatchLinks.h"
#include "match/RuleManager.h"
#include "data/RuntimeVariables.h"

void GamePlayTopBar::UpdatePlayerScore(std::string score) {
  if (playerTxt) playerTxt->set_text(std::move(score));
}

void GamePlayTopBar::UpdateAIScore(std::string score) {
  if (aiTextMesh) aiTextMesh->set_text(std::move(score));
}

void GamePlayTopBar::SetSpriteAvatar(engine::Image* playerImg, engine::Image* aiImg) {
  // Without a sprite list both images keep what they show; an index outside the list clears the
  // sprite, because At then gives nullptr.
  if (!avatarSprites) return;
  const RuntimeVariables* rv = RuntimeVariables::Instance();
  if (playerImg) playerImg->sprite = avatarSprites->At(MatchLinks::LastCharacterSelected());
  if (aiImg) aiImg->sprite = avatarSprites->At(rv ? rv->aiSelectedNum : 0);
}

void GamePlayTopBar::OnEnable() {
  RuleManager::OnPlayerScoreUpdated.Add(this, &GamePlayTopBar::UpdatePlayerScore);
  RuleManager::OnAIScoreUpdated.Add(this, &GamePlayTopBar::UpdateAIScore);
  const RuntimeVariables* rv = RuntimeVariables::Instance();
  const std::string profileName = MatchLinks::ProfilePlayerName();
  const std::string aiName = rv ? rv->aiNameSelected : std::string();
  const bool aiServes = rv && rv->currentServer == PlayerType::AI;
  // A missing run-time state counts as the player serving.
  if (serviceTxt) serviceTxt->set_text(aiServes ? aiName : profileName);
  SetSpriteAvatar(playerData.playerImg.get(), aiData.playerImg.get());
  if (playerData.playerName) playerData.playerName->set_text(profileName);
  if (aiData.playerName) aiData.playerName->set_text(aiName);
}

void GamePlayTopBar::Start() {
  const RuntimeVariables* rv = RuntimeVariables::Instance();
  UpdatePlayerScore(std::to_string(rv ? rv->playerScore : 0));
  UpdateAIScore(std::to_string(rv ? rv->aiScore : 0));
  SetSpriteAvatar(playerData.playerImg.get(), aiData.playerImg.get());
}

void GamePlayTopBar::OnDisable() {
  // The events are static and outlive this object, so each Add needs its matching Remove.
  RuleManager::OnPlayerScoreUpdated.Remove(this, &GamePlayTopBar::UpdatePlayerScore);
  RuleManager::OnAIScoreUpdated.Remove(this, &GamePlayTopBar::UpdateAIScore);
}

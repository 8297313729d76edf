/*
 * Fills a small card from a character's data, and finds or makes its canvas group on first use.
 */
#include "frontend/CardSmall.h"

#include <string>

#include "engine/core/GameObject.h"

void CardSmall::SetCardInfo(const std::shared_ptr<PlayerInfo>& info) {
  if (!info) return;
  if (playerName) playerName->set_text(info->playerName);
  if (playerPower) playerPower->set_text(std::to_string(info->powerScore));
  if (characterImg) {
    characterImg->sprite = info->playerAvatar;
    // Without a portrait the image is switched off instead of drawing with no sprite.
    characterImg->set_enabled(info->playerAvatar != nullptr);
  }
}

engine::CanvasGroup* CardSmall::GetCanvasGroup() {
  if (!canvasGroup) {
    // Kept in the field, so later calls skip the search.
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
  }
  return canvasGroup.get();
}

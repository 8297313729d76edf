/*
 * Builds the carousel and the strip from the named character assets each time the panel is
 * enabled, and fills the comparison rows. Enabling subscribes to the selection event, discards the
 * old cards, then makes new ones and hands each to its container. UpdateDisplayedPlayerInfo runs
 * when the scroll view reports that its cards are at rest, or when a character is selected while
 * nothing moves.
 */
#include "frontend/CharacterPanel.h"

#include <fmt/format.h>

#include <cmath>

#include "data/GameDataAccessor.h"
#include "data/PlayerInfo.h"
#include "data/PlayerProfileManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "frontend/CardInfo.h"
#include "frontend/CardSmall.h"
#include "frontend/CustomScrollView.h"
#include "frontend/GlobalUIManager.h"
#include "frontend/HorizontalSmallCardContainer.h"
#include "frontend/RowRightSide.h"
#include "match/CameraManager.h"
#include "match/MatchServices.h"
#include "rally/GameActions.h"

namespace {
// Skips the switch when there is no UI manager or it holds no camera manager.
void SetMenuCamera(const char* name) {
  GlobalUIManager* ui = GlobalUIManager::Instance();
  if (ui && ui->cameraManager) ui->cameraManager->SetActiveCamera(name);
}

// Stops a card's movement and fades where they stand, and destroys it. It is hidden at once so
// that its camera and model are gone from this frame's picture too.
void Discard(engine::Component* card) {
  if (!card) return;
  // Tweens are stopped by target: the carousel ties a card's movement to its rectangle and its
  // fade to its canvas group, so each needs its own call.
  engine::Tweens::KillTweensOf(card->transform());
  if (auto* rect = card->GetComponent<engine::RectTransform>()) engine::Tweens::KillTweensOf(rect);
  if (auto* group = card->GetComponent<engine::CanvasGroup>()) engine::Tweens::KillTweensOf(group);
  card->gameObject()->SetActive(false);
  engine::Destroy(card->gameObject());
}
}  // namespace

void CharacterPanel::OnEnable() {
  // Subscribed before the load, so the SelectCard made during it already reaches the handler,
  // which loading_ then turns away.
  GameActions::OnCharacterSelected.Add(this, &CharacterPanel::OnCharacterSelected);
  LoadAllPlayers();
  SetMenuCamera(GlobalUIManager::kCharacterCamera);
  MatchServices::LogEvent(kAnalyticsEvent);
}

void CharacterPanel::OnDisable() {
  // The cards are not torn down here; they stay in the lists until the next enable clears them.
  GameActions::OnCharacterSelected.Remove(this, &CharacterPanel::OnCharacterSelected);
  SetMenuCamera(GlobalUIManager::kMenuCamera);
}

void CharacterPanel::Clear() {
  // The scroll view lets go of the cards before they are destroyed, and returns to index 0 with
  // nothing moving.
  if (CustomScrollView* view = scrollView.get()) view->ClearCards();
  for (const auto& card : spawnedCards) Discard(card.get());
  spawnedCards.clear();
  if (HorizontalSmallCardContainer* strip = smallCardContainer.get()) strip->ClearCards();
  for (const auto& card : spawnedSmallCards) Discard(card.get());
  spawnedSmallCards.clear();
}

void CharacterPanel::LoadAllPlayers() {
  loading_ = true;
  Clear();
  // SetCardInfo numbers its camera and layer from this count, so the first card of a rebuild takes
  // layer Character_1 again.
  CardInfo::cardCount = 0;
  for (const std::string& name : playerInfoNames) {
    auto info = engine::Resources::Load<PlayerInfo>(kInfoFolder + name);
    if (!info) {
      engine::Log::Error("PlayerInfo not found: " + name);
      continue;
    }
    if (cardPrefab && cardParent) {
      engine::GameObject* made = engine::Instantiate(*cardPrefab, cardParent->transform());
      if (CardInfo* card = made ? made->GetComponent<CardInfo>() : nullptr) {
        card->SetCardInfo(info);
        // The rating is cut, not rounded: 3.9 colours 3 stars.
        card->SetStars(static_cast<int>(std::trunc(info->playerRating)));
        spawnedCards.push_back(card);
        if (CustomScrollView* view = scrollView.get()) view->SetButtonsAndChilds(card);
      }
    }
    if (useSmallCards && cardPrefabSmall && cardParentSmall) {
      engine::GameObject* made = engine::Instantiate(*cardPrefabSmall, cardParentSmall->transform());
      if (CardSmall* small = made ? made->GetComponent<CardSmall>() : nullptr) {
        small->SetCardInfo(info);
        spawnedSmallCards.push_back(small);
        if (HorizontalSmallCardContainer* strip = smallCardContainer.get()) strip->AddSmallCard(small);
      }
    }
  }
  const auto& record = GameDataAccessor::gameData;
  // Without a record this is -1, which fails the range check below: no card is selected and the
  // carousel stays on its first card.
  const int saved = record ? record->lastCharacterSelected : -1;
  if (saved >= 0 && saved < static_cast<int>(spawnedCards.size())) {
    // The jump comes first because it stores the index in RuntimeVariables, and SelectCard reads
    // the character from there, not from the card it is called on.
    if (CustomScrollView* view = scrollView.get()) view->JumpToIndex(saved);
    if (CardInfo* card = spawnedCards[static_cast<size_t>(saved)].get()) card->SelectCard();
  }
  loading_ = false;
}

void CharacterPanel::OnCharacterSelected(int) {
  // At rest the comparison would otherwise wait for the next move to show the new owner.
  if (loading_) return;
  CustomScrollView* view = scrollView.get();
  // During a move the refresh is left to the scroll view, which asks for it once the layout is at
  // rest.
  if (view && !view->isMoving) UpdateDisplayedPlayerInfo();
}

void CharacterPanel::UpdateDisplayedPlayerInfo() {
  CustomScrollView* view = scrollView.get();
  // Without a scroll view the first character counts as the centred one.
  const int index = view ? view->currentIndex : 0;
  if (index < 0 || index >= static_cast<int>(playerInfoNames.size())) {
    engine::Log::Warning(fmt::format("Invalid scrollView.currentIndex: {}", index));
    return;
  }
  const std::string& name = playerInfoNames[static_cast<size_t>(index)];
  auto centred = engine::Resources::Load<PlayerInfo>(kInfoFolder + name);
  PlayerProfileManager* profiles = PlayerProfileManager::Instance();
  auto owned = profiles ? profiles->CurrentPlayerInfo : nullptr;
  engine::Log::Info("Selected Player: " + name);
  // Leaving here keeps the rows as they were, so they never mix a new character with missing data.
  if (!centred || !owned) {
    engine::Log::Error("PlayerInfo not found or missing data.");
    return;
  }
  engine::Log::Info("Owned Player: " + owned->playerName);
  if (playerName) playerName->set_text(owned->playerName);
  // The owned value goes first and the centred one second in each row; the power score is cast
  // because it is not a float like the others.
  if (powerScore) powerScore->CompareStat(static_cast<float>(owned->powerScore), static_cast<float>(centred->powerScore));
  if (speedValue) speedValue->CompareStat(owned->speedValue, centred->speedValue);
  if (staminaValue) staminaValue->CompareStat(owned->staminaValue, centred->staminaValue);
  if (scoreShot) scoreShot->CompareStat(owned->scoreShot, centred->scoreShot);
  if (HorizontalSmallCardContainer* strip = smallCardContainer.get()) strip->SelectCard(index);
}

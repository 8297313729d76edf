/*
 * Keeps the player's name in step across the profile, the save record and the top bar. Each edit
 * goes to the profile alone; saving then reads the name back from the profile, not from the input
 * field, and copies it to the other two. Both lookup helpers give up with an empty result at the
 * first missing link of their chain.
 */
#include "frontend/NameChangerPanel.h"

#include <optional>

#include "data/GameDataAccessor.h"
#include "data/PlayerName.h"
#include "data/PlayerProfileManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frontend/AvatarSelector.h"
#include "frontend/GlobalUIManager.h"
#include "frontend/TopBar.h"

namespace {

// The current profile's name, or none without a profile.
std::optional<std::string> ProfileName() {
  PlayerProfileManager* profiles = PlayerProfileManager::Instance();
  PlayerProfile* player = profiles ? profiles->CurrentPlayer() : nullptr;
  if (!player) return std::nullopt;
  return player->PlayerName;
}

// The top bar's name field, or none outside a menu.
engine::InputField* TopBarNameField() {
  GlobalUIManager* ui = GlobalUIManager::Instance();
  TopBar* bar = ui ? ui->topBar.get() : nullptr;
  engine::GameObject* block = bar ? bar->profileData.get() : nullptr;
  AvatarSelector* selector = block ? block->GetComponent<AvatarSelector>() : nullptr;
  return selector ? selector->playerName.get() : nullptr;
}

}  // namespace

void NameChangerPanel::Start() {
  if (playerName) playerName->onValueChanged.AddListener([this](const std::string& s) { OnPlayerNameChanged(s); });
  if (saveBtn) saveBtn->onClick.AddListener([this] { SaveBtnReference(); });
}

void NameChangerPanel::OnEnable() {
  if (playerName) playerName->ActivateInputField();
}

void NameChangerPanel::OnPlayerNameChanged(const std::string& newName) {
  // The corrected text is put back without notifying, because a normal write would call this
  // handler again from inside itself.
  const std::string cleaned = PlayerName::Clean(newName);
  // The field shows what the name keeps, so what the player sees is what is stored.
  if (playerName && cleaned != newName) playerName->SetTextWithoutNotify(cleaned);
  PlayerProfileManager* profiles = PlayerProfileManager::Instance();
  if (!profiles || !profiles->CurrentPlayer()) {
    engine::Log::Warning("There is no player profile to rename.");
    return;
  }
  // Only the profile receives the substitute for a blank text; the field stays blank, so the
  // player can clear it and type on.
  profiles->UpdatePlayerName(PlayerName::FromTyped(cleaned));
}

void NameChangerPanel::SaveBtnReference() {
  // Without a profile this is empty: the record then keeps no name and the top bar's field is
  // cleared.
  const std::optional<std::string> name = ProfileName();
  const auto& record = GameDataAccessor::gameData;
  // The record must change before the save below, or the file would keep the old name.
  if (record) record->playerSelectedName = name;
  // Not notifying keeps this from passing for an edit made in the top bar.
  if (engine::InputField* field = TopBarNameField()) field->SetTextWithoutNotify(name.value_or(""));
  if (record) {
    if (GameDataAccessor* accessor = GameDataAccessor::Instance()) accessor->SaveGameData();
  } else {
    engine::Log::Warning("There is no save record to keep the name in.");
  }
  if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->ShowMainMenu();
  gameObject()->SetActive(false);
}

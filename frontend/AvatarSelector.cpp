/*
 * Copies the current profile's name into the field on each enable; nothing here follows a later
 * change.
 */
#include "frontend/AvatarSelector.h"

#include "data/PlayerProfile.h"
#include "data/PlayerProfileManager.h"
#include "engine/core/Log.h"

void AvatarSelector::OnEnable() {
  if (!playerName) return;
  PlayerProfileManager* profiles = PlayerProfileManager::Instance();
  PlayerProfile* current = profiles ? profiles->CurrentPlayer() : nullptr;
  if (!current) {
    engine::Log::Warning("AvatarSelector: no current profile; the name stays empty.");
    playerName->set_text("");
    return;
  }
  // A profile without a name clears the field.
  playerName->set_text(current->PlayerName.value_or(""));
}

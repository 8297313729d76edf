/*
 * Answers the HUD's questions about the rest of the game by looking up the live object on each
 * call and checking every step on the way. Nothing is cached here, so a conductor or court
 * replaced by a scene load is picked up at the next call. When something is missing, a getter
 * falls back to false, nullptr, 0 or a default name, and an action does nothing.
 */
#include "match/MatchLinks.h"

#include "audio/SoundManager.h"
#include "data/GameDataAccessor.h"
#include "data/PlayerProfileManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/FindObjects.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "services/AdService.h"
#include "data/RuntimeVariables.h"
#include "match/UIManager.h"

bool MatchLinks::IsMobile() {
  RuntimeVariables* rv = RuntimeVariables::Instance();
  // Both the state and its settings must exist; if either is missing the answer is false, which
  // gives the PC layout.
  return rv && rv->globalSettings && rv->globalSettings->currentPlatform == PlatformType::Mobile;
}

void MatchLinks::SetCourtDepthOfField(bool on) {
  RuntimeVariables* rv = RuntimeVariables::Instance();
  if (CourtDresser* court = rv ? rv->courtShader.get() : nullptr) court->SetDepthOfField(on);
}

bool MatchLinks::HasConductor() { return GameManager::Instance() != nullptr; }

GamePlayTopBar* MatchLinks::ConductorTopBar() {
  // A UIManager without a conductor doesn't count, so its top bar is not handed out.
  if (!HasConductor()) return nullptr;
  UIManager* ui = UIManager::Instance();
  return ui ? ui->gamePlayTopBar.get() : nullptr;
}

engine::Transform* MatchLinks::ConductorPlayerHitter() {
  GameManager* conductor = GameManager::Instance();
  Player* human = conductor ? conductor->player.get() : nullptr;
  // Conductor, player and hitter are checked in turn, since the conductor can be live before its
  // player has been made.
  PlayerHit* hitter = human ? human->hitting.get() : nullptr;
  return hitter ? hitter->transform() : nullptr;
}

void MatchLinks::StartGameAfterCutScene() {
  if (GameManager* conductor = GameManager::Instance()) conductor->StartGameAfterCutScene();
}

// Takes the first name that is neither missing nor empty: live profile, save record, default. With
// "Ann" saved and the profile renamed to "Bea" the result is "Bea". It doesn't build a missing
// profile, unlike MatchServices::CurrentProfile.
std::string MatchLinks::ProfilePlayerName() {
  // The live profile's name: a rename shows at once, before the record is saved.
  if (auto* profiles = engine::FindObjectOfType<PlayerProfileManager>())
    if (const PlayerProfile* profile = profiles->CurrentPlayer())
      if (profile->PlayerName && !profile->PlayerName->empty()) return *profile->PlayerName;
  const auto& data = GameDataAccessor::gameData;
  if (data && data->playerSelectedName && !data->playerSelectedName->empty()) return *data->playerSelectedName;
  return kDefaultPlayerName;
}

int MatchLinks::LastCharacterSelected() {
  // Without a save record this is index 0; the value isn't range-checked here, which
  // LevelRenderers::At does for avatars.
  const auto& data = GameDataAccessor::gameData;
  return data ? data->lastCharacterSelected : 0;
}

int MatchLinks::LastEnvSelected() {
  const auto& data = GameDataAccessor::gameData;
  return data ? data->lastEnvSelected : 0;
}

void MatchLinks::ShowInterstitialAd() { AdService::Interstitial(); }

void MatchLinks::HideBanner() { AdService::Banner(false); }

void MatchLinks::PlayMenuMusicWithFade() {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  sound->PlayMainMenuMusic(true);
  if (sound->musicSource) sound->musicSource->set_volume(1.f);
}

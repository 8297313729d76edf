/*
 * Runs start-up as one coroutine: the Firebase object and the logo come at once, the ad manager's
 * object a second later, and the defaults, profile and music 0.1 s after that. PredefineValues
 * writes first-run values into the shared save record, and the sound takes its volumes from that
 * record afterwards, so the order of these steps matters. An unset reference skips its own step
 * and leaves the timing of the others unchanged.
 */
#include "services/SplashManager.h"

#include <algorithm>

#include "data/GameDataAccessor.h"
#include "data/PlayerProfileManager.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "services/FirebaseInitializer.h"
#include "services/LoadingPanel.h"

namespace {
engine::Ref<SplashManager> g_instance;
// Registered during static initialisation, so a run reset drops the reference and the next run
// starts with no manager until one wakes.
const bool g_reset = engine::Run::OnReset([] { g_instance.reset(); });
}  // namespace

SplashManager* SplashManager::instance() { return g_instance.get(); }

bool SplashManager::TestModeAllowed() {
#ifdef PICKLEBALL_RELEASE_BUILD
  return false;
#else
  return true;
#endif
}

void SplashManager::Awake() {
  (void)g_reset;
  g_instance = this;
}

void SplashManager::OnDestroy() {
  // If another manager woke after this one, the reference already points to it and must survive
  // this object's end.
  if (g_instance.get() == this) g_instance.reset();
}

void SplashManager::Start() { StartCoroutine(Sequence()); }

engine::Routine SplashManager::Sequence() {
  if (firebaseInitializer) firebaseInitializer->gameObject()->SetActive(true);
  // ::MoravelLogo is the component; this is the member that shows the logo.
  this->MoravelLogo();
  co_await engine::Wait(1.f);
  if (admobManager) admobManager->gameObject()->SetActive(true);
  co_await engine::Wait(0.1f);
  PredefineValues();
  // The first-run defaults may just have raised the volumes from 0: read them again, or a
  // fresh install stays silent for the whole run.
  if (sound) sound->LoadVolumeSettings();
  if (PlayerProfileManager* profiles = PlayerProfileManager::Instance()) profiles->LoadInitialProfile();
  if (sound) {
    sound->PlayMainMenuMusic(true);
    // On a first run these are the 1.0 volumes just written by PredefineValues; otherwise they are
    // whatever the record holds.
    if (const auto& record = GameDataAccessor::gameData) sound->SetSourceVolumes(record->sfxVolume, record->musicVolume);
  }
}

void SplashManager::MoravelLogo() {
  if (!moravelLogo) return;
  moravelLogoObject = engine::Instantiate(moravelLogo);
}

void SplashManager::PredefineValues() {
  const auto& record = GameDataAccessor::gameData;
  if (!record || !record->isFirstTime) return;
  // Keeps allLevels free of duplicates: with 0 already present and unlockLevel 3, test mode
  // appends just 1 and 2.
  auto addLevel = [&](std::int32_t level) {
    if (std::find(record->allLevels.begin(), record->allLevels.end(), level) == record->allLevels.end())
      record->allLevels.push_back(level);
  };
  // A local copy, so refusing test mode leaves the testMode field as it was set.
  bool test = testMode;
  if (test && !TestModeAllowed()) {
    engine::Log::Warning("Test mode is off in a release build; the normal first-run defaults are written.");
    test = false;
  }
  if (test) {
    for (std::int32_t level = 0; level < unlockLevel; ++level) addLevel(level);
    record->totalCoins += initalCoins;
    record->totalDiamonds += initalDiamonds;
  } else {
    addLevel(0);
  }
  record->playerSelectedName = playerName;
  record->sfxVolume = 1.f;
  record->musicVolume = 1.f;
  record->lastCharacterSelected = 0;
  if (GameDataAccessor* accessor = GameDataAccessor::Instance()) accessor->SaveGameData();
}

void MoravelLogo::OnStateExit() { StartCoroutine(Hide()); }

engine::Routine MoravelLogo::Hide() {
  co_await engine::Wait(1.5f);
  gameObject()->SetActive(false);
}

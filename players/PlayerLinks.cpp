/*
 * Looks up the HUD, settings, cameras and sound service afresh on each call and skips the step
 * when one is absent. HUD calls go through Hud() and the button groups also depend on IsMobile().
 * The shared static state is the footstep hook and two warning flags, all cleared at a run reset.
 */
#include "players/PlayerLinks.h"

#include "audio/SoundManager.h"
#include "data/RuntimeVariables.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "players/CameraSwitcher.h"
#include "players/CharacterHud.h"

std::function<void()> PlayerLinks::footstepHook;

namespace {
bool g_cameraWarned = false;
bool g_soundWarned = false;
const bool g_reset = engine::Run::OnReset([] {
  PlayerLinks::footstepHook = nullptr;
  g_cameraWarned = g_soundWarned = false;
});
}  // namespace

CharacterHud* PlayerLinks::Hud() {
  (void)g_reset;
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  // A HUD object of another type counts as no HUD.
  return runtime ? dynamic_cast<CharacterHud*>(runtime->hudUI.get()) : nullptr;
}

void PlayerLinks::SetHudState(BaseStateName state) {
  if (CharacterHud* hud = Hud()) hud->SetHudUIState(state);
}

bool PlayerLinks::IsMobile() {
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  return runtime && runtime->globalSettings && runtime->globalSettings->currentPlatform == PlatformType::Mobile;
}

void PlayerLinks::ShowDinkButtons(bool show) {
  CharacterHud* hud = Hud();
  engine::GameObject* group = hud ? hud->DinkButtons() : nullptr;
  if (!group) return;
  // Unlike ShowShotButtons, this can also hide: on PC the group is switched off even when show is
  // true.
  group->SetActive(show && IsMobile());
}

void PlayerLinks::ShowShotButtons() {
  CharacterHud* hud = Hud();
  engine::GameObject* group = hud ? hud->ShotButtons() : nullptr;
  // Switches the group on but does not hide it; on PC it is left as it was.
  if (group && IsMobile()) group->SetActive(true);
}

void PlayerLinks::SetCamera(const std::string& cameraName) {
  if (CameraSwitcher* cameras = engine::FindObjectOfType<CameraSwitcher>()) {
    cameras->SetActiveCamera(cameraName);
  } else if (!g_cameraWarned) {
    // Set before logging so that later camera changes in this run stay silent.
    g_cameraWarned = true;
    engine::Log::Warning("No camera manager in the scene: the player's camera changes are skipped.");
  }
}

void PlayerLinks::PlayFootstep() {
  // Runs before the sound lookup, so a listener hears of the step even without a sound service.
  if (footstepHook) footstepHook();
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->PlayRandomFootstep(1.f);
  } else if (!g_soundWarned) {
    g_soundWarned = true;
    engine::Log::Warning("No sound service: footsteps are silent.");
  }
}

#include "players/PlayerLinks.h"

#include "audio/SoundManager.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "match/CameraManager.h"
#include "match/HudUI.h"
#include "match/RuntimeVariables.h"

std::function<void()> PlayerLinks::footstepHook;

namespace {
bool g_cameraWarned = false;
bool g_soundWarned = false;
const bool g_reset = engine::Run::OnReset([] {
  PlayerLinks::footstepHook = nullptr;
  g_cameraWarned = g_soundWarned = false;
});
}  // namespace

HudUI* PlayerLinks::Hud() {
  (void)g_reset;
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  return runtime ? runtime->hudUI.get() : nullptr;
}

void PlayerLinks::SetHudState(BaseStateName state) {
  if (HudUI* hud = Hud()) hud->SetHudUIState(state);
}

bool PlayerLinks::IsMobile() {
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  return runtime && runtime->globalSettings && runtime->globalSettings->currentPlatform == PlatformType::Mobile;
}

void PlayerLinks::ShowDinkButtons(bool show) {
  HudUI* hud = Hud();
  engine::GameObject* group = hud ? hud->dinkBtns.get() : nullptr;
  if (!group) return;
  group->SetActive(show && IsMobile());
}

void PlayerLinks::ShowShotButtons() {
  HudUI* hud = Hud();
  engine::GameObject* group = hud ? hud->hudButtons.get() : nullptr;
  if (group && IsMobile()) group->SetActive(true);
}

void PlayerLinks::SetCamera(const std::string& cameraName) {
  if (CameraManager* cameras = engine::FindObjectOfType<CameraManager>()) {
    cameras->SetActiveCamera(cameraName);
  } else if (!g_cameraWarned) {
    g_cameraWarned = true;
    engine::Log::Warning("No camera manager in the scene: the player's camera changes are skipped.");
  }
}

void PlayerLinks::PlayFootstep() {
  if (footstepHook) footstepHook();
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->PlayRandomFootstep(1.f);
  } else if (!g_soundWarned) {
    g_soundWarned = true;
    engine::Log::Warning("No sound service: footsteps are silent.");
  }
}

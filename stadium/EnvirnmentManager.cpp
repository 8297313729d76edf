/*
 * Spawns the selected level's stadium from a coroutine that Start launches, after a short delay.
 */
#include "stadium/EnvirnmentManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "data/RuntimeVariables.h"
#include "stadium/LevelAssets.h"

void EnvirnmentManager::Start() { StartCoroutine(StartRoutine()); }

engine::Routine EnvirnmentManager::StartRoutine() {
  co_await engine::Wait(spawnDelay_);
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  // Without a RuntimeVariables instance the level with index 0 is used.
  const int level = runtime ? runtime->currentLevelSelected : 0;
  auto stadium = level_assets::Load<engine::Template>(level_assets::kStadium, level);
  if (!stadium) co_return;
  engine::GameObject* made = engine::Instantiate(*stadium);
  if (!made) co_return;
  // A root without Env only leaves currentEnv unset; the spawned stadium is not removed.
  currentEnv = made->GetComponent<Env>();
  if (!currentEnv) engine::Log::Warning("The stadium template has no Env marker on its root.");
}

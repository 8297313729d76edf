/*
 * Runs additive scene loads as coroutines on the shared CoroutineLoader, polling once a frame
 * until the engine reports the load done.
 */
#include "services/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "services/CoroutineLoader.h"

std::unique_ptr<SceneLoader> SceneLoader::_instance;

SceneLoader& SceneLoader::Instance() {
  if (!_instance) _instance.reset(new SceneLoader());
  return *_instance;
}

void SceneLoader::LoadSceneAdditive(const std::string& sceneName, std::function<void()> onComplete) {
  if (sceneName.empty()) {
    engine::Log::Error("Scene name cannot be null or empty.");
    return;
  }
  CoroutineLoader::Instance()->StartCoroutine(LoadSceneRoutine(sceneName, std::move(onComplete)));
}

// The parameters are taken by value because the coroutine outlives the caller's arguments.
engine::Routine SceneLoader::LoadSceneRoutine(std::string sceneName, std::function<void()> onComplete) {
  std::shared_ptr<engine::AsyncOperation> load =
      engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  // No operation means no load, so the routine ends without calling onComplete.
  if (!load) co_return;
  while (!load->isDone) co_await engine::NextFrame();
  if (onComplete) onComplete();
}

/*
 * Creates the runner on first use and marks it to survive scene loads, so routines started on it
 * can finish.
 */
#include "services/CoroutineLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

engine::Ref<CoroutineLoader> CoroutineLoader::_instance;

CoroutineLoader* CoroutineLoader::Instance() {
  if (!_instance) {
    engine::GameObject* runner = engine::GameObject::Create("CoroutineRunner");
    _instance = runner->AddComponent<CoroutineLoader>();
    engine::DontDestroyOnLoad(runner);
  }
  return _instance.get();
}

/*
 * Starts the menu's scene changes; the additive load must come second, because a single load
 * replaces the scenes already open.
 */
#include "frontend/MenuScenes.h"

#include "audio/SoundManager.h"
#include "engine/core/Scene.h"
#include "services/SceneLoader.h"

void MenuScenes::LoadWithBackdrop(const std::string& scene) {
  engine::SceneManager::LoadScene(scene);
  SceneLoader::Instance().LoadSceneAdditive(kEnv, nullptr);
}

void MenuScenes::PlayClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

/*
 * Adds up frame time, shows it on the slider as a share of the duration, and loads the menu scene
 * when it is reached.
 */
#include "services/LoadingPanel.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

void LoadingPanel::Start() { StartCoroutine(LoadScenesWithDelay()); }

engine::Routine LoadingPanel::LoadScenesWithDelay() {
  float elapsed = 0.f;
  for (;;) {
    if (elapsed >= loadDuration) {
      // The menu adds its own backdrop.
      engine::SceneManager::LoadScene("UIScene");
      co_return;
    }
    elapsed += engine::Time::deltaTime();
    // Can pass 1 on the last step.
    lastProgress = elapsed / loadDuration;
    if (loadingBar) loadingBar->set_value(lastProgress);
    co_await engine::NextFrame();
  }
}

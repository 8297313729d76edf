#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

// Adds a scene on top of the loaded ones, asynchronously, on the persistent routine runner,
// so the load goes on when the caller's own scene is replaced in the same frame.
class SceneLoader {
 public:
  // The single loader, made on first use.
  static SceneLoader& Instance();

  // Starts the additive load and returns; onComplete, when given, runs once when it is done.
  // An empty name is an error and loads nothing; an unknown scene is reported by the engine
  // and never completes.
  void LoadSceneAdditive(const std::string& sceneName, std::function<void()> onComplete);

 private:
  SceneLoader() = default;
  static engine::Routine LoadSceneRoutine(std::string sceneName, std::function<void()> onComplete);

  static std::unique_ptr<SceneLoader> _instance;
};

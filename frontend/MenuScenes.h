#pragma once
#include <string>

// The scene changes the menu starts: a scene alone, with the "Env" backdrop added on top of it.
class MenuScenes {
 public:
  MenuScenes() = delete;
  static constexpr const char* kLuckyShot = "LuckyShot";
  static constexpr const char* kGamePlay = "GamePlay";
  static constexpr const char* kEnv = "Env";
  // Loads the scene alone at the end of this frame, then adds "Env" asynchronously after it.
  static void LoadWithBackdrop(const std::string& scene);
  static void PlayClick();
};

#pragma once
#include <functional>
#include <string>

#include "rally/BaseState.h"

class CharacterHud;

// Where the player's states reach the match's HUD, cameras and sound, any of which may be
// missing (a lab scene, a test, Lucky Shot): each link is a null-safe call, and a missing
// service is said once in the log.
class PlayerLinks {
 public:
  PlayerLinks() = delete;

  // The point's HUD, or none.
  static CharacterHud* Hud();
  static void SetHudState(BaseStateName state);
  // The touch layout of the global settings; PC without settings.
  static bool IsMobile();
  // The HUD's dink and shot button groups, shown only on the mobile platform.
  static void ShowDinkButtons(bool show);
  static void ShowShotButtons();
  // Makes the named camera of the match live.
  static void SetCamera(const std::string& cameraName);
  // One random footstep at full volume.
  static void PlayFootstep();

  // Also told of every footstep (tests listen here).
  static std::function<void()> footstepHook;
};

#pragma once
#include <string>

#include "rally/BaseState.h"

class GamePlayTopBar;
namespace engine {
class Transform;
}

// Where the HUD, the panels and the cameras reach the parts of the game that may be missing:
// the run-time state, the match conductor, the profile, the save record, the court dresser and
// the services. Each link is null-safe: a scene started on its own (a test, Lucky Shot) has no
// conductor, and a missing service is a logged no-op.
class MatchLinks {
 public:
  MatchLinks() = delete;

  // The mobile layout of the global settings (PC when there are no settings).
  static bool IsMobile();
  // The court's depth of field, through the backdrop's court dresser; nothing before the
  // backdrop has registered one.
  static void SetCourtDepthOfField(bool on);

  // The match conductor, when a live one exists, its top bar and its player's hitter.
  static bool HasConductor();
  static GamePlayTopBar* ConductorTopBar();
  static engine::Transform* ConductorPlayerHitter();
  static void StartGameAfterCutScene();

  // The current profile's name (the saved name until the profile exists, "Player" when neither
  // has one), the saved character and level.
  static std::string ProfilePlayerName();
  static int LastCharacterSelected();
  static int LastEnvSelected();

  // Services.
  static void ShowInterstitialAd();
  static void HideBanner();
  // The menu music with a fade-in, then the music source at full volume.
  static void PlayMenuMusicWithFade();

  // The profile's name when no name was ever chosen.
  static constexpr const char* kDefaultPlayerName = "Player";
};

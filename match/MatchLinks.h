#pragma once
#include <string>

#include "engine/core/Event.h"
#include "rally/BaseState.h"

class GamePlayTopBar;
class HudUI;
namespace engine {
class Transform;
}

// Where the HUD, the panels and the cameras reach the run-time state, the rules' callbacks, the
// match conductor, the profile, the save record and the services. Each link is null-safe: a
// scene started on its own (a test, Lucky Shot) has no conductor, and a missing service is a
// logged no-op. Until the holders exist, the links keep their values here.
class MatchLinks {
 public:
  MatchLinks() = delete;

  // The run-time state.
  static bool IsMobile();
  static int PlayerScore();
  static int AIScore();
  static PlayerType CurrentServer();
  static std::string AiNameSelected();
  static int AiSelectedNum();
  static void SetHud(HudUI* hud);
  static HudUI* Hud();
  // The resets of the match's Quit: HUD none, scores 0, match not started, level back to the saved one.
  static void ResetForQuit();
  // The court's depth of field (through the court dresser when one is registered).
  static void SetCourtDepthOfField(bool on);

  // The rules' score callbacks (the new score as decimal text).
  static engine::Event<std::string>& OnPlayerScoreUpdated();
  static engine::Event<std::string>& OnAIScoreUpdated();

  // The match conductor, when a live one exists.
  static bool HasConductor();
  static GamePlayTopBar* ConductorTopBar();
  static engine::Transform* ConductorPlayerHitter();
  static void StartGameAfterCutScene();

  // The profile and the save record.
  static std::string ProfilePlayerName();
  static int LastCharacterSelected();

  // Services.
  static void ShowInterstitialAd();
  static void HideBanner();
  static void PlayMenuMusicWithFade();

  // Values used until the holders exist (tests set them).
  struct Fallback {
    bool mobile = false;
    int playerScore = 0;
    int aiScore = 0;
    PlayerType currentServer = PlayerType::Player;
    std::string aiNameSelected;
    int aiSelectedNum = 0;
    std::string profileName = "Player";
    int lastCharacterSelected = 0;
    int lastEnvSelected = 0;
    int currentLevelSelected = 0;
    bool isMatchStarted = false;
    bool depthOfField = false;
    float musicVolume = 1.f;
    int interstitialsShown = 0;
    int bannersHidden = 0;
    int menuMusicStarts = 0;
  };
  static Fallback& fallback();
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/CourtDresser.h"
#include "data/GameStatus.h"
#include "data/GlobalSettings.h"
#include "data/MatchHud.h"
#include "data/MatchedPlayers.h"
#include "data/MeshWithAvatar.h"
#include "data/PlayerType.h"
#include "data/ServicePosition.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Avatar;
}

// The holder of everything that outlives a scene load while the game runs: scores, server,
// menu choices, tournament flags and the time played. Every point of a match is one life of
// the match scene, so only this survives from point to point.
class RuntimeVariables : public engine::Behaviour {
 public:
  // The live holder, or none before the holder scene woke it.
  static RuntimeVariables* Instance();

  ::GameStatus GameStatus = ::GameStatus::preLaunch;
  PlayerType currentServer = PlayerType::Player;
  ServicePosition currentServicePosition = ServicePosition::RightCourt;
  std::shared_ptr<engine::Template> hudUIPrefab;
  // The HUD of the current point; reads as none once its scene is gone.
  engine::Ref<MatchHud> hudUI;
  std::shared_ptr<GlobalSettings> globalSettings;
  // The court dresser of the loaded backdrop (the stadium's `CourtGenerator`); it registers
  // itself here.
  engine::Ref<CourtDresser> courtShader;
  std::shared_ptr<MeshWithAvatar> meshWithAvatar;
  int currentCharacterSelected = 0;
  int currentLevelSelected = 0;
  int playerScore = 0;
  int aiScore = 0;
  int aiSelectedNum = 0;
  int tourn_Round = 0;
  // The round the ladder last moved on for; it moves on only for a round above it.
  int tourn_RoundApplied = 0;
  int opponentAvatarIndex = 0;
  int humanAvatarIndex = 0;
  bool isMatchStarted = false;
  bool isLuckyShotWin = false;
  bool isTournament = false;
  bool t_playerMatchWin = false;
  bool isUIShown = false;
  bool isFromGamePlay = false;
  std::string humanPlayerName;
  std::string opponentName;
  std::vector<MatchedPlayers> allMatchesInfo;
  std::vector<MatchedPlayers> currentRoundMatchesInfo;
  std::vector<std::string> randomNames;
  std::string aiNameSelected;
  // Seconds played since the game started, in scaled time; recomputed every frame from a
  // double-precision sum, so it is for reading.
  float gameTime = 0.f;

  // Creates the HUD from its template at the root of the active scene.
  void InstantiateHUD();
  // Shows or hides the created HUD.
  void EnableDisableUI(bool isEnable);
  // The avatar and the body template of character index; none (logged) for an index the
  // asset does not cover.
  std::shared_ptr<engine::Avatar> GetSelectedAvatar(int index) const;
  std::shared_ptr<engine::Template> BodyMesh(int index) const;
  // Ends the match state: no HUD, scores 0, not started. The server stays.
  void ResetGameStatus();
  // Draws the opponent's display name from randomNames and keeps it in aiNameSelected.
  const std::string& GetRandomName();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  const PlayerAvatarAndMesh* Character(int index) const;

  static engine::Ref<RuntimeVariables> instance_;
  // Summed in double: a float sum stops growing by a frame's step after a day or so of play.
  double gameTimeTotal_ = 0.0;
};

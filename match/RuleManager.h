#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "rally/BaseState.h"

class HitterBase;
class TennisBall;
class PlayerHit;
class AIHitt;

// The scoring rules of a match: side-out scoring to 11 by 2, each rally judged by who hit the
// ball last. Scores and server live in RuntimeVariables, since a new RuleManager wakes with
// every point's scene.
class RuleManager : public engine::Behaviour {
 public:
  // The newest woken rules; nothing reads it.
  static engine::Ref<RuleManager> instance;

  int winningScore = 11;
  // The lead needed at or above winningScore.
  int scoreGapToWin = 2;
  // The human player serves every point.
  bool isTestMode = false;
  // Scene references the rules do not read.
  engine::Ref<TennisBall> tennisBall;
  engine::Ref<PlayerHit> playerHit;
  engine::Ref<AIHitt> aiHit;
  bool isFirstServeOfGame = true;
  // Always 1; sent with OnServerChanged.
  int currentServerNumber = 1;
  // Set while ScorePoint runs: a judgement nested in it is ignored.
  bool isProcessingPoint = false;
  // "Right" or "Left".
  std::string currentServingSide = "Right";

  // The new score, in decimal digits.
  static engine::Event<std::string> OnPlayerScoreUpdated;
  static engine::Event<std::string> OnAIScoreUpdated;
  // Server, server number and serving side after a change.
  static engine::Event<PlayerType, int, std::string> OnServerChanged;
  // A point was scored or the serve changed sides and the match goes on: the conductor sets up
  // the next point's service court.
  static engine::Event<> OnNextPointDue;

  // "Player" or "AI" once the match is over, empty before.
  std::string winner;

  // The side that lost a rally: the side that did not hit last. Only a ball last hit by the
  // human player's hitter is lost by the opponent; the opponent's hit and no hitter at all (an
  // unreturned serve, since serves record none) are lost by the player.
  static PlayerType LosingSide(const HitterBase* lastHitter);

  // Announces both scores.
  void Awake() override;
  // At every point's set-up: the player serves in test mode, else the server stays.
  void SetServerAtStart();
  // Judges one rally from the ball's last hitter: a point for the server or a side-out.
  void HandleFault(const HitterBase* lastHitter);
  // The server scores.
  void ScorePoint();
  // True once a side has winningScore or more with the lead; then sets winner.
  bool IsGameOver();
  PlayerType GetCurrentServer() const;
  const std::string& GetServingSide() const { return currentServingSide; }

 private:
  void SideOut();
  // Tells the conductor the next point is due (a warning when nobody listens).
  void NotifyConductor();
};

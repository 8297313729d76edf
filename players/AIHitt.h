#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "rally/HitterBase.h"

class AiAim;
class AiPlayer;

// The computer opponent's hitter: reacts to a ball in its zone, picks a shot type and a target,
// tells the player's side where the ball will land, and shows its aim marker after each shot.
class AIHitt : public HitterBase {
 public:
  // Where a shot goes: into the kitchen, beyond the player, or anywhere on the player's half.
  enum class TargetKind { Dink, Strategic, RandomCourt };

  AIHitt() = default;

  // The scene's aim marker, given by the match; may be absent.
  engine::Ref<AiAim> aiAim;
  engine::Ref<AiPlayer> aiPlayer;
  // Seconds between seeing the ball and deciding the shot.
  float reactionTime = 0.3f;
  // How far beyond the player the strategic target lies.
  float aimOffsetToPlayer = 0.8f;
  // How far inside the zone in play a target is kept (a serve's box, else the player's half).
  float inPlayMargin = 0.3f;
  // A draw below it gives a random court target instead of the strategic one.
  float randomProbability = 0.f;
  // A draw at or below it gives a dink target while a dinking exchange is possible.
  float dinkPorbability = 0.f;
  // Until the point's serve has landed the hitter leaves the ball alone.
  bool isServiceState = true;
  engine::Vector3 cachedTargetPosition{0};
  bool hasCalculatedTarget = false;
  // How long the marker stays up after a shot.
  float markerSeconds = 3.2f;
  // The intercept time is the base's scaled by this, within these bounds.
  float interceptScale = 0.8f;
  float minInterceptTime = 0.1f;
  float maxInterceptTime = 0.6f;
  // The target when the match gives no zone and no player: the middle of the player's half.
  engine::Vector3 fallbackTarget{0.f, 0.f, -3.35f};

  // The shot decision, after the reaction time.
  void PerformAIShot();
  // The point's serve has landed: from now on every hittable ball is played.
  void OnServiceComplete();
  void ResetServiceState();
  // 0.8 m beyond the player on the line from the ball through the player.
  engine::Vector3 CalculateStrategicTarget();
  // Moves the marker to point, shows it, and hides it markerSeconds later.
  void ShowTargetSprite(const engine::Vector3& point);
  // The target rule for one draw r of [0, 1].
  static TargetKind ChooseTarget(bool dinkingPossible, float r, float randomProbability, float dinkProbability);

  void TriggerHitAnimation(ShotDirection direction) override;
  engine::Vector3 GetTargetPosition() override;
  void OnHitExecuted() override;
  void OnBallDetected() override;
  bool CanExecuteHit() override;
  float CalculateInterceptTime() override;
  void ExecuteServiceShot() override;
  void ResetHitState() override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine React();
  engine::Routine HideMarkerLater();
  engine::Vector3 ChooseTargetPosition();
  // The target moved into the zone in play, so the opponent never aims a ball out on purpose.
  engine::Vector3 KeepInPlay(const engine::Vector3& target) const;
  void HideMarker();
  void EmptyTargetCache();
  int serviceListener_ = 0;
};

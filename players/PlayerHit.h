#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "rally/HitterBase.h"
#include "rally/ShotType.h"

class Player;

// The human player's hitter: the four shot buttons become shot types, a press waits up to half a
// second for the ball, the stick steers the aim marker while the ball comes over, the right
// hand reaches for the ball during the swing, and after the strike the body is given back.
class PlayerHit : public HitterBase {
 public:
  PlayerHit() = default;

  engine::Ref<Player> player;
  // How long a pressed shot waits for the ball.
  float inputBufferTime = 0.5f;
  // Aim as soon as the opponent strikes, not only once the ball reaches the hit zone.
  bool enableEarlyAiming = true;
  ShotType bufferedShotType = ShotType::Any;
  float bufferTimeRemaining = 0.f;
  bool hasBufferedShot = false;
  // Aiming has started for the incoming ball; cleared only by the player's own strike.
  bool isAiming = false;
  // The hand's reach point, made on the first swing.
  engine::Ref<engine::Transform> ikTarget;

  // "TopSpin" button: Flat.
  void NormalShot();
  void SliceShot();
  // "Lob" button: DropOrLob.
  void LobShot();
  // "Dink" button: Dink.
  void TopSpinShot();
  void HandleOpponentHit();

  // Waits the shot for the ball, or plays it at once when the ball is in the zone and hittable;
  // ignored while a hit is pending.
  void BufferShot(ShotType type);
  bool CanExecuteBufferedShot() const;
  void ExecuteBufferedShot(ShotType type);
  // Once per incoming ball: the stick steers the marker instead of the body.
  void StartAiming();
  // Places the hand's reach 0.5 m beyond the ball and ramps the arm in, or ramps it out.
  void EnableIK(bool enable, engine::Transform* ball);
  engine::Routine AdjustIKWeight(float from, float to, float duration);
  // Drops the waiting shot, ends aiming and re-arms: an entry point for control bindings.
  void ResetServiceState();
  void UpdateInputBuffer();
  void InitializePlayerComponents();

  void TriggerHitAnimation(ShotDirection direction) override;
  engine::Vector3 GetTargetPosition() override;
  void OnHitExecuted() override;
  void OnBallDetected() override;
  void OnEnable() override;
  void OnDisable() override;
  void ExecuteHit() override;

  void Start() override;
  void Update() override;

  // How far past the ball the hand reaches, and how long the arm takes to blend in or out.
  static constexpr float kIKReachBeyondBall = 0.5f;
  static constexpr float kIKRampSeconds = 0.2f;

 private:
  engine::Routine InitializeAfterFirstFrame();
  void Subscribe();
  void Unsubscribe();
  engine::Coroutine ikRamp_;
  bool subscribed_ = false;
};

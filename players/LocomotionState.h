#pragma once
#include "engine/anim/Animator.h"
#include "engine/anim/RootMotionHandler.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "rally/BaseState.h"

class DinkingManager;
class Player;
class PlayerInput;
namespace engine {
class Rigidbody;
}

// The human player's rally state: the stick runs and turns the body; while the player aims the
// body runs by itself to just past the landing point; the joystick takes it back when the shot
// lands or shortly after the opponent's ball bounces. Near the kitchen line it switches into
// dinking mode: kitchen camera, facing the net, sliding sideways along the line.
class LocomotionState : public BaseState, public engine::RootMotionHandler {
 public:
  LocomotionState() { stateName = BaseStateName::Locomotion; }

  static const int GoingToLocomotion;
  static const int ForwardSpeed;
  static const int Strafe;

  engine::Ref<Player> playerObject;
  // Joystick running speed, m/s.
  float moveSpeed = 5.f;
  // Turning factor per second while running.
  float rotationSpeed = 10.f;
  float inputDeadzone = 0.05f;
  // Speed of the run to the landing point, m/s.
  float autoMoveSpeed = 4.f;
  // How far past the landing point the run aims, m.
  float targetReachThreshold = 0.5f;
  // Footstep spacing at full speed, s.
  float footstepInterval = 0.5f;
  float minSpeedForFootsteps = 0.5f;
  bool playFootstepsOnAutoMove = true;
  // How fast the animator's blend values follow their targets, 1/s.
  float animationLerpSpeed = 3.33f;
  // World x limits of the dinking slide.
  float leftBoundary = -10.f;
  float rightBoundary = 10.f;
  // Sideways speed in dinking mode, m/s, and its blend speed, 1/s.
  float dinkMoveSpeed = 3.f;
  float dinkAnimationSpeed = 2.f;
  engine::Ref<PlayerInput> playerInput;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<DinkingManager> dinkingManager;
  // The joystick runs the body.
  bool isPlayerAllowToMove = false;
  float footstepTimer = 0.f;
  bool isPlayingFootsteps = false;
  // The body's horizontal speed at the last step.
  float currentMovementSpeed = 0.f;
  float targetForwardSpeed = 0.f;
  float targetStrafeSpeed = 0.f;
  float currentForwardSpeed = 0.f;
  float currentStrafeSpeed = 0.f;
  // The run to the landing point is on.
  bool isAutoMoving = false;
  // The landing point of the opponent's last shot.
  engine::Vector3 targetPosition{0.f};
  // The missed-ball delay is pending.
  bool playerMissedBall = false;
  // The goal of the run: 0.5 m past the landing point.
  engine::Vector3 projectedTargetPosition{0.f};
  bool isDinkingMode = false;
  // The last root-motion step in dinking mode.
  engine::Vector3 rootMotionOffset{0.f};
  // Dinking mode follows the animator's root position (from the second dinking mode on).
  bool isForwardAllow = false;
  engine::Coroutine rotateCoroutine;

  void Init(engine::Component* newOwner) override;
  void Enter() override;
  void Execute() override;
  void Exit() override;

  void HandleTargetPositionForPlayer(engine::Vector3 point);
  void HandleBallHitCourt();
  // The player's own shot landed: aiming ends, the joystick takes the body back.
  void EndAimingLocomotion();
  // 0.2 s after any other ball's bounce: the joystick takes the body back, the marker freezes.
  engine::Routine HandlePlayerMissedBall();
  void HandleDinkingConditionMet();
  void HandleDinkingModeEnd();
  // Zeroes the blend values and the body's motion; footsteps off.
  void ResetAllValues();
  void AllowPlayerToMove(bool allow);
  void PlayerAllowToMove(bool allow) { isPlayerAllowToMove = allow; }
  void SetAnimatorTargetsToIdle();
  bool IsDinkingMode() const { return isDinkingMode; }
  // Smooth turns: towards the net, towards a point, to a rotation (0.3 s).
  void FaceNet();
  void FaceDirection(const engine::Vector3& point);
  engine::Routine SmoothRotateToDirection(engine::Quaternion target);
  void StopAutoMovement();

  void EnterDinkingMode();
  void ExitDinkingMode();
  void ExecuteDinkingLogic();
  void HandleDinkingMovement();
  void MoveTowardsTargetInDinkingMode();

  void OnAnimatorMove() override;
  void OnDestroy() override;

  // The yaw, in degrees, the stick turns the body to (the raw stick, not clamped).
  static float StickYaw(engine::Vector2 stick, float deadzone);
  // The "ForwardSpeed" target of a stick's forward value in dinking mode.
  static float DinkForwardTarget(float y, float deadzone);

  static constexpr float kForwardBlendRange = 3.5f;
  static constexpr float kReleaseDecayPerStep = 0.2f;
  static constexpr float kGoalReachedDistance = 0.1f;
  static constexpr float kMissedBallDelay = 0.2f;
  static constexpr float kSmoothTurnSeconds = 0.3f;
  static constexpr float kDinkTweenSeconds = 0.3f;
  static constexpr float kDinkSlowForward = 0.65f;
  static constexpr float kDinkSideBlend = 2.f;
  static constexpr float kDinkRunSideBlend = 1.5f;
  static constexpr float kDinkRunForwardBlend = 2.f;
  static constexpr float kSlowestFootstepShare = 0.5f;

 private:
  void Subscribe();
  void Unsubscribe();
  void CheckDinkingMode();
  void JoystickRun();
  void JoystickTurn(float dt);
  void AutoRunStep(float dt);
  void Footsteps(float dt);
  void BlendAnimator(float dt);
  void SetHorizontalVelocity(float x, float z);
  void ZeroVelocity();
  bool AimUnlocked() const;
  bool IsActiveState() const;
  void StartTurn(const engine::Quaternion& target);
  bool subscribed_ = false;
};

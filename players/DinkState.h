#pragma once
#include "engine/anim/Animator.h"
#include "engine/anim/RootMotionHandler.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "rally/BaseState.h"

class Player;
class PlayerInput;

// A spare dinking state of the player's template, which nothing activates (dinking is a mode of
// the rally state): while active the stick only drives the dink animation, and root motion
// moves the player within 2 m each way of where the state was entered.
class DinkState : public BaseState, public engine::RootMotionHandler {
 public:
  DinkState() { stateName = BaseStateName::Dink; }

  engine::Ref<Player> playerObject;
  engine::Ref<PlayerInput> playerInput;
  engine::Ref<engine::Animator> animator;
  engine::Vector3 rootMotionOffset{0.f};
  float inputDeadzone = 0.05f;
  // The editor's debug ray from raycastOrigin along world +z; the game draws nothing.
  float raycastDistance = 1.f;
  engine::Ref<engine::Transform> raycastOrigin;
  float leftBoundary = -10.f;
  float rightBoundary = 10.f;
  float limitRange = 2.f;
  // Follow the animator's root position.
  bool isForwardAllow = false;

  void Init(engine::Component* newOwner) override;
  void Enter() override;
  void Execute() override;
  void Exit() override;

  void ResetThisState();
  void CalculateMovement();
  void HandleServeState(float x);
  void OnAnimatorMove() override;

 private:
  bool IsActiveState() const;
};

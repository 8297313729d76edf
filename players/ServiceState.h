#pragma once
#include "engine/anim/Animator.h"
#include "engine/anim/RootMotionHandler.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "rally/BaseState.h"

class Player;

// The human player's serve: the stick side-steps the stance up to 2 m each way by the
// side-step animation's root motion; the serve starts with the "Service" button or by itself
// after 5 s without horizontal input; once the served ball lands the rally state takes over.
class ServiceState : public BaseState, public engine::RootMotionHandler {
 public:
  ServiceState() { stateName = BaseStateName::Service; }

  engine::Ref<Player> playerObject;
  engine::Ref<engine::Animator> animator;
  // The serve animation plays, as its events report.
  bool isServing = false;
  // Time with the stick's x exactly at rest.
  float timerToServe = 0.f;
  // The last root-motion step.
  engine::Vector3 rootMotionOffset{0.f};
  // A serve started and its animation has not finished.
  bool isServeTriggered = false;
  // The stance has reached a side bound; it keeps still for the rest of the serve.
  bool isAtBoundary = false;
  // Side-step range each way from the service spot, m.
  float limitRange = 2.f;
  float inputDeadzone = 0.05f;
  // Idle time after which the serve starts by itself, s.
  float maxTimeToServe = 5.f;
  // World x bounds of the stance, set at Enter.
  float leftBoundary = -10.f;
  float rightBoundary = 10.f;
  // One serve per activation: set when a serve starts, so none starts again before the
  // hand-over (a second one would relaunch the ball in flight).
  bool hasServed = false;
  // Longest wait for the serve animation's end before the serve goes on without it, s.
  float serveAnimationTimeout = 3.f;

  void Init(engine::Component* newOwner) override;
  void Enter() override;
  void Execute() override;
  void Exit() override;

  void HandleServeState(float x);
  void HandleLeftRightAnimation(float x);
  void ServeButton();
  engine::Routine AutoServe();
  // The served ball landed: the rally state takes over.
  void ServiceHitDone();
  void ServiceAnimEnter() { isServing = true; }
  void ServiceAnimExit() { isServing = false; }

  void OnAnimatorMove() override;
  void Awake() override;
  void OnDestroy() override;

  static constexpr float kBoundaryTolerance = 0.01f;

 private:
  void Subscribe();
  void Unsubscribe();
  bool IsActiveState() const;
  bool subscribed_ = false;
};

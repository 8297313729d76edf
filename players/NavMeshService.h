#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "rally/BaseState.h"
#include "data/ServicePosition.h"

class AiPlayer;
namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

// The computer opponent's serve state: a slow side-step to a spot, the serve animation once it
// stands there, and the hand-over to its rally movement 2.14 s after the serve started.
class NavMeshService : public BaseState {
 public:
  NavMeshService() = default;

  engine::Ref<AiPlayer> aiPlayer;
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Ref<engine::Animator> animator;
  // The two candidate x positions of the side-step.
  float leftBoundary = 0.f;
  float rightBoundary = 0.f;
  // A serve animation is under way.
  bool isServing = false;
  // The side-step's spot.
  engine::Vector3 targetPosition{0};
  // Reach of the side-step, metres.
  float limitRange = 2.f;

  // Agent settings while serving and those left for the rest of the point.
  float serveSpeed = 1.5f;
  float serveAcceleration = 3.f;
  float rallyAcceleration = 8.f;
  float rallyStoppingDistance = 2.f;
  // The side-step stays within this x range from the left court.
  float sideStepMinX = 0.f;
  float sideStepMaxX = 5.f;
  // Close enough to the spot to serve, and the pause before the serve.
  float arrivalDistance = 0.1f;
  float pauseBeforeServe = 0.2f;
  // From the serve trigger to the hand-over; the serve animation strikes before it.
  float handOverDelay = 2.14f;
  // A spot not reached by then is given up and the serve made where the opponent stands.
  float spotTimeout = 3.f;
  // How far from the chosen spot the navigation mesh is searched for a reachable one.
  float spotSearchDistance = 2.f;

  void Init(engine::Component* newOwner) override;
  void Enter() override;
  void Exit() override;

  // Fills leftBoundary and rightBoundary for a serve from that court at x.
  void CalculateBoundaries(ServicePosition servicePosition, float x);
  // "ServiceMove" +1 or -1 towards the spot while the agent moves, else 0.
  void UpdateServiceMoveAnimation();
  // The side of the side-step for a draw r of [0, 1]: left above one half, right otherwise.
  static bool StepsLeft(float r) { return r > 0.5f; }

 private:
  engine::Routine WaitAndServe();
  engine::Routine Serve();
  // Makes the serve strike when the animation never did, so the point cannot hang.
  void StrikeIfNeverServed();
};

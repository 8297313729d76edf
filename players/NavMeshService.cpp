/*
 * Runs the opponent's serve as a chain of timed steps. Enter picks a spot to the side, stores it
 * in targetPosition and sends the agent there; WaitAndServe then checks the distance frame by
 * frame until arrival or timeout, pauses, and starts Serve. Serve fires the animation, waits for
 * the stroke to play and replaces the service state with locomotion. Exit leaves the agent and
 * animator set up for the rally.
 */
#include "players/NavMeshService.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "data/RuntimeVariables.h"
#include "players/AIHitt.h"
#include "players/AiPlayer.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/StateMachine.h"
#include "rally/TennisBall.h"

namespace {
constexpr float kMovingSpeed = 0.1f;
const char* const kServe = "Serve";
// The service boxes of the zone asset, for serves from the right and the left court.
constexpr int kRightCourtBox = 0;
constexpr int kLeftCourtBox = 1;
const char* const kGoingToServe = "goingToServe";
const char* const kServiceMove = "ServiceMove";
}  // namespace

void NavMeshService::Init(engine::Component* newOwner) {
  BaseState::Init(newOwner);
  if (auto* ai = dynamic_cast<AiPlayer*>(newOwner)) {
    aiPlayer = ai;
    navMeshAgent = ai->agent;
    animator = ai->animator;
  }
  if (engine::NavMeshAgent* agent = navMeshAgent.get()) {
    // The agent slides to its spot without turning along its path, which is what makes the move a
    // side-step.
    agent->updateRotation = false;
    agent->speed = serveSpeed;
    agent->acceleration = serveAcceleration;
  }
}

void NavMeshService::Enter() {
  engine::NavMeshAgent* agent = navMeshAgent.get();
  // Exit leaves a rally stopping distance of 2, with which the agent would halt well outside
  // arrivalDistance and the serve would wait for the timeout.
  if (agent) agent->stoppingDistance = 0.f;
  const engine::Vector3 own = transform()->position();
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  // Without run-time state the position counts as Center, which means no side-step.
  CalculateBoundaries(runtime ? runtime->currentServicePosition : ServicePosition::Center, own.x);
  const float r = engine::Random::value();
  targetPosition = engine::Vector3(StepsLeft(r) ? leftBoundary : rightBoundary, own.y, own.z);
  // Aim at a spot the agent can reach, so that "arrived" can come true.
  engine::NavMeshHit onMesh;
  // If no mesh point lies within reach, the raw spot is kept, and spotTimeout still brings the
  // serve about.
  if (engine::NavMesh::SamplePosition(targetPosition, &onMesh, spotSearchDistance)) targetPosition = onMesh.position;
  if (agent && agent->isActiveAndEnabled())
    agent->SetDestination(targetPosition);
  else
    engine::Log::Error("NavMeshAgent is not active or enabled");
  UpdateServiceMoveAnimation();
  StartCoroutine(WaitAndServe());
}

void NavMeshService::Exit() {
  isServing = false;
  // Speed is not touched here, because the locomotion state sets its own when it is entered.
  if (engine::NavMeshAgent* agent = navMeshAgent.get()) {
    agent->acceleration = rallyAcceleration;
    agent->stoppingDistance = rallyStoppingDistance;
  }
  if (engine::Animator* a = animator.get()) {
    a->SetBool(kGoingToServe, false);
    a->SetFloat(kServiceMove, 0.f);
  }
}

void NavMeshService::CalculateBoundaries(ServicePosition servicePosition, float x) {
  ShotZoneHighlighter* zones = aiPlayer ? aiPlayer->CourtZones() : nullptr;
  if (!zones && servicePosition != ServicePosition::Center)
    engine::Log::Warning("AI has no court zones; the service box is not shown.");
  switch (servicePosition) {
    case ServicePosition::LeftCourt:
      if (zones) zones->ServiceAreaToSet(kLeftCourtBox);
      // At x 1 with a reach of 2 the candidates are max(0, -1) = 0 and min(5, 3) = 3.
      leftBoundary = std::max(sideStepMinX, x - limitRange);
      rightBoundary = std::min(sideStepMaxX, x + limitRange);
      break;
    case ServicePosition::RightCourt:
      if (zones) zones->ServiceAreaToSet(kRightCourtBox);
      // Equal boundaries make the random draw irrelevant: either side is the present x.
      leftBoundary = x;
      rightBoundary = x;
      break;
    case ServicePosition::Center:
    default:
      // From the right court the opponent serves from where it stands.
      leftBoundary = x;
      rightBoundary = x;
      break;
  }
}

void NavMeshService::UpdateServiceMoveAnimation() {
  engine::Animator* a = animator.get();
  if (!a) return;
  engine::NavMeshAgent* agent = navMeshAgent.get();
  const float speed = agent ? engine::math::Magnitude(agent->velocity()) : 0.f;
  // The sign comes from the x distance still to go, so it follows the spot even after the mesh
  // search has shifted it. A missing agent counts as standing still.
  if (speed > kMovingSpeed)
    a->SetFloat(kServiceMove, targetPosition.x - transform()->position().x >= 0.f ? 1.f : -1.f);
  else
    a->SetFloat(kServiceMove, 0.f);
}

engine::Routine NavMeshService::WaitAndServe() {
  const float started = engine::Time::time();
  while (engine::math::Distance(transform()->position(), targetPosition) > arrivalDistance) {
    // Giving up ends only the waiting; the pause and the serve follow as usual.
    if (engine::Time::time() - started >= spotTimeout) {
      engine::Log::Warning("AI serve spot not reached in time; serving from where it stands.");
      break;
    }
    UpdateServiceMoveAnimation();
    co_await engine::NextFrame();
  }
  // The last pass of the loop may have left the side-step value at 1 or -1, which would keep the
  // legs moving during the pause.
  if (engine::Animator* a = animator.get()) a->SetFloat(kServiceMove, 0.f);
  co_await engine::Wait(pauseBeforeServe);
  StartCoroutine(Serve());
}

engine::Routine NavMeshService::Serve() {
  // A second call during a serve ends at once, so the trigger fires once and only one hand-over
  // follows.
  if (isServing) co_return;
  isServing = true;
  if (engine::Animator* a = animator.get()) a->SetTrigger(kServe);
  co_await engine::Wait(handOverDelay);
  isServing = false;
  // Comes before the state change, so a ball still in the hand is struck before the rally movement
  // takes over.
  StrikeIfNeverServed();
  AiPlayer* ai = aiPlayer.get();
  StateMachine* machine = ai ? ai->statemachine.get() : nullptr;
  if (!machine) {
    engine::Log::Error("AI has no state machine; the serve cannot hand over to the rally.");
    co_return;
  }
  machine->RemoveState(BaseStateName::Service);
  machine->AddState(BaseStateName::Locomotion);
}

void NavMeshService::StrikeIfNeverServed() {
  AiPlayer* ai = aiPlayer.get();
  if (!ai) return;
  TennisBall* ball = ai->cloneBall.get();
  engine::Transform* hand = ai->aiPlayerHand.get();
  // A ball that moves or has left the hand counts as served. All the conditions must hold, so a
  // missing ball or hand does not cause a second strike.
  const bool stillHeld = ball && !ball->isMoving && hand && ball->transform()->IsChildOf(hand);
  if (!stillHeld) return;
  AIHitt* hitter = ai->aiHit.get();
  engine::Log::Error("AI serve strike never happened before the hand-over; serving now.");
  // The method is found by its name at run time; renaming it without changing this string would
  // not show up when compiling.
  if (hitter) hitter->gameObject()->SendMessage("ServiceShotForBoth");
}

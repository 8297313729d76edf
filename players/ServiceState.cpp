/*
 * Runs the serve from stance to hand-over. Enter sets the side bounds, the service box and the
 * flags; Execute then feeds the stick to the side-step animation and the idle timer, while
 * OnAnimatorMove turns that animation's motion into clamped movement. A button press or the timer
 * starts AutoServe, which waits for the animation, and the hub's service-hit event later swaps
 * this state for the rally one. The serve flags are shared by both starting routes, so one
 * activation gives one serve.
 */
#include "players/ServiceState.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "data/RuntimeVariables.h"
#include "players/Player.h"
#include "players/PlayerInput.h"
#include "players/PlayerLinks.h"
#include "rally/AimMovement.h"
#include "rally/GameActions.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/StateMachine.h"

namespace math = engine::math;

namespace {
const int kGoingToServe = engine::Animator::StringToHash("goingToServe");
const int kServiceMove = engine::Animator::StringToHash("ServiceMove");
const int kServe = engine::Animator::StringToHash("Serve");
constexpr const char* kServiceAnimationState = "Service";
// "Exactly at rest": within eight times the smallest positive float.
constexpr float kRestTolerance = 8.f * std::numeric_limits<float>::denorm_min();
constexpr int kRightCourtZone = 0;
constexpr int kLeftCourtZone = 1;

AimMovement* Marker(Player* player) { return player ? player->aim.get() : nullptr; }
}  // namespace

void ServiceState::Awake() {
  // Entry points for the serve animation's events.
  RegisterMethod("ServiceAnimEnter", [this] { ServiceAnimEnter(); });
  RegisterMethod("ServiceAnimExit", [this] { ServiceAnimExit(); });
}

void ServiceState::Init(engine::Component* newOwner) {
  BaseState::Init(newOwner);
  if (auto* player = dynamic_cast<Player*>(newOwner)) {
    // With an owner of another type both references keep their earlier values, and the other
    // methods test them before use.
    playerObject = player;
    animator = player->animator;
  }
}

void ServiceState::Enter() {
  // A serve state left before may have switched itself off; its root-motion step must run again.
  set_enabled(true);
  Player* player = playerObject.get();
  if (PlayerInput* input = player ? player->playerInput.get() : nullptr) input->isInputEnabled = true;
  const float x = transform()->position().x;
  // The bounds are measured from where the character stands now, so it must be on its service spot
  // before Enter. At x 1.5 with a range of 2 they become -0.5 and 3.5.
  leftBoundary = x - limitRange;
  rightBoundary = x + limitRange;
  if (engine::Animator* anim = animator.get()) anim->SetBool(kGoingToServe, true);
  PlayerLinks::SetHudState(stateName);
  if (ShotZoneHighlighter* zones = player ? player->playerTargetArea.get() : nullptr) {
    RuntimeVariables* runtime = RuntimeVariables::Instance();
    // Without runtime variables the serve is treated as coming from the right court.
    const ServicePosition side = runtime ? runtime->currentServicePosition : ServicePosition::RightCourt;
    zones->ServiceAreaToSet(side == ServicePosition::RightCourt ? kRightCourtZone : kLeftCourtZone);
  }
  Subscribe();
  isServing = isServeTriggered = isAtBoundary = false;
  hasServed = false;
  timerToServe = 0.f;
}

void ServiceState::Subscribe() {
  Unsubscribe();
  GameActions::OnServiceButtonPressed.Add(this, &ServiceState::ServeButton);
  GameActions::OnServiceHit.Add(this, &ServiceState::ServiceHitDone);
  subscribed_ = true;
}

void ServiceState::Unsubscribe() {
  if (!subscribed_) return;
  GameActions::OnServiceButtonPressed.Remove(this, &ServiceState::ServeButton);
  GameActions::OnServiceHit.Remove(this, &ServiceState::ServiceHitDone);
  subscribed_ = false;
}

void ServiceState::OnDestroy() { Unsubscribe(); }

void ServiceState::Execute() {
  Player* player = playerObject.get();
  PlayerInput* input = player ? player->playerInput.get() : nullptr;
  HandleServeState(input ? input->m_Movement.x : 0.f);
}

void ServiceState::HandleServeState(float x) {
  // A slight push of 0.01 is under inputDeadzone and causes no side-step, yet it is not rest and
  // restarts the idle timer.
  if (std::fabs(x) <= kRestTolerance) {
    // Time is added in fixed steps, so Execute has to run once per fixed step for maxTimeToServe
    // to mean seconds.
    timerToServe += engine::Time::fixedDeltaTime();
    // The timer stays past its limit once reached, so without the flags a new serve would be
    // started on each further step.
    if (timerToServe >= maxTimeToServe && !isServing && !isServeTriggered && !hasServed) StartCoroutine(AutoServe());
  } else {
    timerToServe = 0.f;
  }
  HandleLeftRightAnimation(x);
}

void ServiceState::HandleLeftRightAnimation(float x) {
  engine::Animator* anim = animator.get();
  if (!anim) return;
  float move = 0.f;
  // The push is reduced to its sign: 0.3 and 1 both give a full side-step to the right, 0.04 gives
  // none. At a bound both directions give 0.
  if (!isAtBoundary && std::fabs(x) >= inputDeadzone) move = x > 0.f ? 1.f : -1.f;
  anim->SetFloat(kServiceMove, move);
}

void ServiceState::ServeButton() {
  Player* player = playerObject.get();
  if (!player || isServing || isServeTriggered || hasServed) return;
  if (AimMovement* marker = Marker(player)) marker->AimAllowToMove(true);
  StartCoroutine(AutoServe());
}

engine::Routine ServiceState::AutoServe() {
  if (isServing || isServeTriggered || hasServed) {
    engine::Log::Warning("AutoServe aborted: Serve already in progress or triggered.");
    co_return;
  }
  // Both flags are set before the first wait, so a second press or the timer cannot slip in. This
  // one is cleared when the wait ends; hasServed holds until the next Enter.
  isServeTriggered = true;
  hasServed = true;
  if (AimMovement* marker = Marker(playerObject.get())) marker->AimAllowToMove(true);
  if (engine::Animator* anim = animator.get()) anim->SetTrigger(kServe);
  const float started = engine::Time::time();
  while (true) {
    engine::Animator* anim = animator.get();
    if (anim) {
      const engine::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
      // A normalized time of 1 is one full play. The name is checked as well, because the state
      // still playing before the transition may already be past 1.
      if (info.IsName(kServiceAnimationState) && info.normalizedTime >= 1.f) {
        engine::Log::Info("Service animation completed");
        break;
      }
    }
    // Also ends the wait when there is no animator or the Service animation is not reached.
    if (engine::Time::time() - started >= serveAnimationTimeout) {
      engine::Log::Warning("The serve animation did not finish in time; the serve goes on without it.");
      break;
    }
    co_await engine::NextFrame();
  }
  PlayerLinks::ShowShotButtons();
  PlayerLinks::SetCamera("NormalCamera");
  isServeTriggered = false;
}

void ServiceState::ServiceHitDone() {
  Player* player = playerObject.get();
  if (AimMovement* marker = Marker(player)) marker->AimAllowToMove(false);
  StateMachine* machine = player ? player->statemachine.get() : nullptr;
  // The rally state is added before this one is removed, so the player is not left without a state
  // in between.
  if (machine) machine->AddState(BaseStateName::Locomotion);
  PlayerLinks::SetCamera("NormalCamera");
  if (machine) machine->RemoveState(BaseStateName::Service);
}

void ServiceState::Exit() {
  // From here a press of the service button no longer reaches this state during the rally.
  Unsubscribe();
  if (engine::Animator* anim = animator.get()) {
    // A trigger the animator has not used yet stays set and could start a serve animation later.
    anim->ResetTrigger(kServe);
    anim->SetBool(kGoingToServe, false);
  }
  // hasServed is deliberately not in this list: it keeps blocking a new serve until Enter clears
  // it.
  isServing = isServeTriggered = isAtBoundary = false;
  set_enabled(false);
}

bool ServiceState::IsActiveState() const {
  Player* player = playerObject.get();
  StateMachine* machine = player ? player->statemachine.get() : nullptr;
  return machine && machine->IsActive(this);
}

void ServiceState::OnAnimatorMove() {
  // Only while serving: before its first activation the state must not move the player.
  if (!IsActiveState()) return;
  engine::Animator* anim = animator.get();
  if (!anim || !anim->applyRootMotion()) return;
  rootMotionOffset = anim->deltaPosition();
  engine::Vector3 p = transform()->position();
  // Only the sideways part of the step is applied; height and depth stay as they are. With a bound
  // at 3.5, a step of 0.05 from 3.48 ends at 3.5.
  p.x = math::Clamp(p.x + rootMotionOffset.x, leftBoundary, rightBoundary);
  transform()->set_position(p);
  // The nearer bound decides: at x 3.495 with a bound of 3.5 the gap is 0.005, which counts as
  // reached.
  isAtBoundary = std::min(std::fabs(p.x - leftBoundary), std::fabs(p.x - rightBoundary)) < kBoundaryTolerance;
  if (!isAtBoundary) return;
  anim->SetFloat(kServiceMove, 0.f);
  // The stored stick value is cleared too, so an Execute that runs before the next input update
  // sees no push.
  if (PlayerInput* input = playerObject ? playerObject->playerInput.get() : nullptr) input->m_Movement = engine::Vector2(0.f);
}

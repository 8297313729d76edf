/*
 * Carries a paddle's hit from detection to re-arm, and the serve beside it. A ball entering the
 * zone becomes the current ball and is passed on through OnBallDetected; ExecuteHit then picks the
 * side, starts the swing and leaves the strike to a coroutine. ExecuteHit does not test
 * CanExecuteHit itself, so its caller has to. The serve starts from an animation event and ends
 * when the ball has landed. Both paths hold hasTriggeredHit as a lock, and each has its own place
 * where it is released.
 */
#include "rally/HitterBase.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "rally/ColliderDetector.h"
#include "rally/GameActions.h"
#include "rally/MatchConductor.h"
#include "rally/RallySounds.h"
#include "rally/ShotManager.h"
#include "rally/TennisBall.h"

namespace math = engine::math;
using engine::Vector3;

void HitterBase::Awake() {
  // Entry points for the animation events of the serve and the swings.
  RegisterMethod("ServiceShotForBoth", [this] { ServiceShotForBoth(); });
  RegisterMethod("RightSideEnter", [this] { RightSideEnter(); });
  RegisterMethod("RightSideExit", [this] { RightSideExit(); });
  RegisterMethod("LeftSideEnter", [this] { LeftSideEnter(); });
  RegisterMethod("LeftSideExit", [this] { LeftSideExit(); });
  InitializeComponents();
}

void HitterBase::InitializeComponents() {
  if (shotManager) return;
  shotManager = engine::FindObjectOfType<ShotManager>();
  if (!shotManager) engine::Log::Error("No ShotManager found in scene for " + name() + "!");
}

void HitterBase::OnEnable() { SetupColliderDetection(); }

void HitterBase::OnDisable() {
  CleanupColliderDetection();
  // Clears the lock, so a hitter disabled in the middle of a hit can detect balls again once it is
  // enabled.
  ResetHitState();
}

void HitterBase::SetupColliderDetection() {
  ColliderDetector* zone = colliderDetector.get();
  if (!zone) return;
  // Drops an earlier subscription first; otherwise a second call would bind the handlers twice and
  // one ball would be reported twice.
  CleanupColliderDetection();
  // The most derived handlers are the ones bound.
  enterListener_ = zone->onTriggerEnter.AddFunction([this](engine::Collider* c) { OnBallTriggerEnter(c); }, this);
  exitListener_ = zone->onTriggerExit.AddFunction([this](engine::Collider* c) { OnBallTriggerExit(c); }, this);
  subscribedTo_ = zone;
}

void HitterBase::CleanupColliderDetection() {
  // The listener ids belong to the zone they were added to, so they are removed from that one,
  // even if colliderDetector has been pointed elsewhere since.
  if (ColliderDetector* zone = subscribedTo_.get()) {
    zone->onTriggerEnter.RemoveById(enterListener_);
    zone->onTriggerExit.RemoveById(exitListener_);
  }
  subscribedTo_.reset();
  enterListener_ = exitListener_ = 0;
}

void HitterBase::OnBallTriggerEnter(engine::Collider* other) {
  if (!other || !other->CompareTag("Ball")) return;
  auto* ball = other->GetComponent<TennisBall>();
  // A ball that enters while a hit is under way is ignored, not queued: the re-arm does not report
  // it later.
  if (!ball || !ball->canBeHit || hasTriggeredHit) return;
  currentBall = ball;
  ballIsTriggered = true;
  ballPositionAtHitTrigger = CalculateHitPoint(other);
  OnBallDetected();
}

void HitterBase::OnBallTriggerExit(engine::Collider* other) {
  if (!other || !other->CompareTag("Ball")) return;
  // Only the flag is cleared. currentBall stays, so a strike already scheduled can still reach a
  // ball that has left the zone.
  if (other->GetComponent<TennisBall>() == currentBall.get()) ballIsTriggered = false;
}

Vector3 HitterBase::CalculateHitPoint(engine::Collider* ballCollider) {
  const Vector3 centre = ballCollider ? ballCollider->transform()->position() : Vector3(0);
  engine::Collider* zone = colliderDetector ? colliderDetector->Collider() : nullptr;
  return zone ? zone->ClosestPoint(centre) : centre;
}

HitterBase::ShotDirection HitterBase::DetermineHitDirection() {
  // A zero vector stands for "no hit point recorded", as ResetHitState leaves it. The ball's own
  // position then fills the field, which CalculateInterceptTime also reads.
  if (math::SqrMagnitude(ballPositionAtHitTrigger) < 1e-10f && currentBall)
    ballPositionAtHitTrigger = currentBall->transform()->position();
  // The side is judged on world x alone, whichever way the character faces; an equal x counts as
  // Right.
  return ballPositionAtHitTrigger.x >= transform()->position().x ? ShotDirection::Right : ShotDirection::Left;
}

float HitterBase::CalculateInterceptTime() {
  TennisBall* ball = currentBall.get();
  if (!ball) return minHitTimeThreshold;
  const float distance = math::Distance(transform()->position(), ballPositionAtHitTrigger);
  // The speed floor also prevents a division by zero. With the default thresholds, a ball 6 units
  // away at speed 20 gives 0.3 s; at speed 2 it is taken as 5, giving 1.2 s, which is clamped to
  // 0.7.
  const float t = distance / std::max(ball->CurrentSpeed(), kMinInterceptSpeed);
  return math::Clamp(t, minHitTimeThreshold, maxHitTimeThreshold);
}

bool HitterBase::CanExecuteHit() {
  TennisBall* ball = currentBall.get();
  return ball && ball->canBeHit && !hasTriggeredHit && shotManager;
}

void HitterBase::ExecuteHit() {
  // The lock closes before the swing starts, so a detection raised meanwhile is refused. The
  // direction comes before the intercept time because it may fill in the hit point that the time
  // is measured from.
  hasTriggeredHit = true;
  const ShotDirection direction = DetermineHitDirection();
  const float hitTime = CalculateInterceptTime();
  UpdateThowerPosition(direction);
  TriggerHitAnimation(direction);
  StartCoroutine(ScheduleHit(hitTime));
}

engine::Routine HitterBase::ScheduleHit(float /*hitTime*/) {
  // On the fixed clock, where the ball flies: the strike meets the ball as it is at that step.
  const double at = engine::Time::timeAsDouble() + std::max(0.f, animationLeadTime);
  // Waits at least one fixed step, even with no lead time. The slack matters when rounding leaves
  // the clock just short: at 0.0999999 of a 0.1 s wait the loop ends instead of taking one more
  // step.
  do co_await engine::NextFixedStep();
  while (engine::Time::timeAsDouble() + kFixedClockSlack < at);
  PerformHit();
  OnHitComplete();
}

Vector3 HitterBase::GetHitStartPosition() {
  if (TennisBall* ball = currentBall.get()) return ball->transform()->position();
  return math::SqrMagnitude(predictedBallPosition) > 0.f ? predictedBallPosition : ballPositionAtHitTrigger;
}

void HitterBase::PerformHit() {
  const Vector3 s = GetHitStartPosition();
  // The target is asked for at the strike, not at the start of the swing, so aim changes made
  // during the lead time still count.
  finalTargetPosition = GetTargetPosition();
  TennisBall* ball = currentBall.get();
  const Vector3 start = ball ? ball->transform()->position() : s;
  ShotManager* shots = shotManager.get();
  // The ball this hitter detected, which need not be the shot service's current one.
  currentBall = shots && ball ? shots->ExecuteShot(ball, currentShotType, start, finalTargetPosition, 1.f, 0.f, this)
                              : nullptr;
  RallySounds::PlayRacketHit();
  OnHitExecuted();
  if (engine::ImpulseSource* impulse = impulseSource.get()) impulse->GenerateImpulse();
  // Runs even when no shot was launched; without it hasTriggeredHit would stay set and block later
  // hits.
  StartCoroutine(ResetAfterDelay(kReArmDelay));
}

engine::Routine HitterBase::ResetAfterDelay(float delay) {
  const double at = engine::Time::timeAsDouble() + delay;
  do co_await engine::NextFixedStep();
  while (engine::Time::timeAsDouble() + kFixedClockSlack < at);
  ResetHitState();
}

void HitterBase::ResetHitState() {
  hasTriggeredHit = false;
  currentShotType = ShotType::Volley;
  // Zero marks these points as unset for DetermineHitDirection and GetHitStartPosition.
  // currentBall is left alone.
  ballPositionAtHitTrigger = predictedBallPosition = finalTargetPosition = Vector3(0);
  ballIsTriggered = false;
}

bool HitterBase::CanExecuteServiceShot() { return shotManager && currentBall; }

void HitterBase::PrepareServiceShot() {
  currentShotType = ShotType::Flat;
  if (TennisBall* ball = currentBall.get()) ballPositionAtHitTrigger = ball->transform()->position();
  // Held until the served ball lands, so the server's zone cannot report its own serve as a ball
  // to hit.
  hasTriggeredHit = true;
}

// The ExecuteShot overload used here launches the shot service's current ball, while the start
// point is read from the ball this hitter holds, so the two need to be the same ball.
void HitterBase::ExecuteServiceShot() {
  TennisBall* ball = currentBall.get();
  ShotManager* shots = shotManager.get();
  if (!ball || !shots) return;
  // A serve records no hitter.
  currentBall = shots->ExecuteShot(currentShotType, ball->transform()->position(), GetTargetPosition(), 1.f, 0.f, nullptr);
  RallySounds::PlayRacketHit();
}

void HitterBase::HandlePostServiceLogic() {
  if (MatchConductor* conductor = MatchConductor::Instance())
    if (TennisBall* held = conductor->cloneBall()) held->transform()->SetParent(nullptr, true);
  if (!IsAI()) GameActions::TriggerPlayerAimChanged(GetTargetPosition());
  StartCoroutine(InvokeServiceHitAfterLanding());
}

void HitterBase::ServiceShotForBoth() {
  if (!CanExecuteServiceShot()) return;
  PrepareServiceShot();
  ExecuteServiceShot();
  HandlePostServiceLogic();
}

engine::Routine HitterBase::InvokeServiceHitAfterLanding() {
  while (true) {
    TennisBall* ball = currentBall.get();
    if (!ball || !ball->isMoving || ball->numberCourtBounces != 0) break;
    co_await engine::NextFixedStep();
  }
  // The serve starts no ResetAfterDelay, so the lock is released here, and before the event, so
  // that listeners find the hitter ready.
  hasTriggeredHit = false;
  GameActions::InvokeOnServiceHit();
}

void HitterBase::LogHitInfo(const std::string& message) {
  TennisBall* ball = currentBall.get();
  engine::Log::Info(fmt::format("[{0}] {1} - Ball: {2}, ShotType: {3}", ClassName(), message,
                                ball ? ball->gameObject()->name() : "", ToString(currentShotType)));
}

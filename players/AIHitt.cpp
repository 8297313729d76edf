/*
 * Turns a detected ball into a return shot after a reaction delay. OnBallDetected starts React,
 * which waits on the fixed clock and calls PerformAIShot; that draws a shot type and a target,
 * announces the target and hands over to the base's ExecuteHit. The target is drawn once per shot
 * and cached, so the announced point and the marker agree. isServiceState blocks this path until
 * the service event arrives, while ExecuteServiceShot strikes the ball directly without passing
 * through it.
 */
#include "players/AIHitt.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "players/AiAim.h"
#include "players/AiPlayer.h"
#include "rally/ColliderExtensions.h"
#include "rally/DinkingManager.h"
#include "rally/GameActions.h"
#include "rally/MatchConductor.h"
#include "rally/RallySounds.h"
#include "rally/ShotManager.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/TennisBall.h"

using engine::Vector3;
namespace math = engine::math;

AIHitt::TargetKind AIHitt::ChooseTarget(bool dinkingPossible, float r, float randomP, float dinkP) {
  // The two draws run in opposite directions. With dinkP = 0.3 a draw of 0.2 dinks; with randomP =
  // 0.3 a draw of 0.2 goes to the random court and 0.3 is already strategic. At randomP = 0 every
  // draw in range is strategic.
  if (dinkingPossible) return r <= dinkP ? TargetKind::Dink : TargetKind::Strategic;
  return r >= randomP ? TargetKind::Strategic : TargetKind::RandomCourt;
}

void AIHitt::Start() {
  if (AiPlayer* ai = aiPlayer.get()) currentBall = ai->cloneBall;
  HideMarker();
}

void AIHitt::OnEnable() {
  SetupColliderDetection();
  // A non-zero id means the listener is already registered; the check prevents a second
  // subscription, which would handle one serve twice. OnDisable zeroes the id so that the next
  // enable registers again.
  if (!serviceListener_)
    serviceListener_ = GameActions::OnServiceHit.AddFunction([this] { OnServiceComplete(); }, this);
}

void AIHitt::OnDisable() {
  CleanupColliderDetection();
  ResetHitState();
  GameActions::OnServiceHit.RemoveById(serviceListener_);
  serviceListener_ = 0;
  StopAllCoroutines();
  HideMarker();
  currentBall.reset();
}

void AIHitt::TriggerHitAnimation(ShotDirection direction) {
  engine::Animator* animator = aiPlayer ? aiPlayer->animator.get() : nullptr;
  if (!animator) return;
  animator->SetTrigger(direction == ShotDirection::Right ? "RightHit" : "LeftHit");
}

Vector3 AIHitt::GetTargetPosition() {
  // KeepInPlay is applied before caching, so each reader gets the corrected point. The point stays
  // the same until EmptyTargetCache runs.
  if (!hasCalculatedTarget) {
    cachedTargetPosition = KeepInPlay(ChooseTargetPosition());
    hasCalculatedTarget = true;
  }
  return cachedTargetPosition;
}

Vector3 AIHitt::ChooseTargetPosition() {
  MatchConductor* conductor = MatchConductor::Instance();
  DinkingManager* dm = conductor ? conductor->dinkManager() : nullptr;
  ShotZoneHighlighter* zones = aiPlayer ? aiPlayer->CourtZones() : nullptr;
  // A dink needs the kitchen state and at least one of the two sides in dinking position.
  const bool dinkingPossible = dm && dm->isInKitchen && (dm->IsPlayerInDinkingPosition() || dm->IsAIInDinkingPosition());
  const TargetKind kind = ChooseTarget(dinkingPossible, engine::Random::value(), randomProbability, dinkPorbability);
  if (kind == TargetKind::Dink) {
    engine::Log::Info("Dinking");
    // Without this collider the choice falls through to the strategic target; the random court
    // case does the same.
    if (zones && zones->dinkCollider) return ColliderExtensions::GenerateRandomTargetPosition(zones->dinkCollider.get());
  } else if (kind == TargetKind::RandomCourt) {
    if (zones && zones->courtCollider) return ColliderExtensions::GenerateRandomTargetPosition(zones->courtCollider.get());
  }
  return CalculateStrategicTarget();
}

Vector3 AIHitt::KeepInPlay(const Vector3& target) const {
  // A point beyond a player standing behind the baseline, or anywhere in the half during a serve,
  // would be out: since the receiver loses every ball it does not return, the opponent would win
  // each of its serves without a rally.
  ShotZoneHighlighter* zones = aiPlayer ? aiPlayer->CourtZones() : nullptr;
  Vector3 lo, hi;
  if (!zones || !zones->ShownZone(lo, hi)) return target;
  Vector3 kept = target;
  // Only x and z are limited; the height stays as chosen. In a zone from x = -3 to 3 with a margin
  // of 0.3, a target at 3.4 moves to 2.7. The zone must be wider than twice the margin for the
  // bounds to stay in order.
  kept.x = math::Clamp(kept.x, lo.x + inPlayMargin, hi.x - inPlayMargin);
  kept.z = math::Clamp(kept.z, lo.z + inPlayMargin, hi.z - inPlayMargin);
  return kept;
}

Vector3 AIHitt::CalculateStrategicTarget() {
  MatchConductor* conductor = MatchConductor::Instance();
  HitterBase* player = conductor ? conductor->playerHitter() : nullptr;
  if (!player) {
    engine::Collider* zone = aiPlayer ? aiPlayer->aiZone.get() : nullptr;
    return zone ? ColliderExtensions::GenerateRandomTargetPosition(zone) : fallbackTarget;
  }
  const Vector3 p = player->transform()->position();
  TennisBall* ball = currentBall.get();
  const Vector3 b = ball ? ball->transform()->position() : p;
  // The direction runs from player to ball and is subtracted, so the point lies behind the player.
  // With the player at z = -6, the ball at z = 2 and an offset of 0.8, the target is z = -6.8.
  // Without a ball both points coincide and the player's own position is the target.
  return p - math::Normalized(b - p) * aimOffsetToPlayer;
}

void AIHitt::OnBallDetected() {
  if (isServiceState) return;
  StartCoroutine(React());
}

engine::Routine AIHitt::React() {
  // On the fixed clock, where the ball flies and the hit zones see it.
  const double at = engine::Time::timeAsDouble() + reactionTime;
  // At least one fixed step passes, even with a reaction time of 0. The slack lets a step count
  // that misses the deadline only by rounding.
  do co_await engine::NextFixedStep();
  while (engine::Time::timeAsDouble() + kFixedClockSlack < at);
  // The ball is looked up and tested after the wait, because it may have gone or stopped being
  // hittable in the meantime.
  TennisBall* ball = currentBall.get();
  if (ball && ball->canBeHit) PerformAIShot();
}

void AIHitt::PerformAIShot() {
  if (!CanExecuteHit()) {
    engine::Log::Warning("AI cannot perform shot: conditions not met");
    return;
  }
  // Emptied first, or the previous shot's target would be used again. The target is then fixed and
  // announced before the ball is struck.
  EmptyTargetCache();
  currentShotType = shotManager->GetRandomShotType();
  const Vector3 target = GetTargetPosition();
  GameActions::InvokeTargetPositionForPlayer(target);
  ExecuteHit();
}

bool AIHitt::CanExecuteHit() { return HitterBase::CanExecuteHit() && !isServiceState; }

float AIHitt::CalculateInterceptTime() {
  // With the default values a base time of 0.5 gives 0.4, a base of 1.0 gives 0.8 and is cut to
  // 0.6, and 0.1 gives 0.08 and is raised to 0.1.
  return math::Clamp(HitterBase::CalculateInterceptTime() * interceptScale, minInterceptTime, maxInterceptTime);
}

void AIHitt::OnHitExecuted() {
  if (!GameActions::OnOpponentHitBall.empty()) GameActions::OnOpponentHitBall.Invoke();
  ShowTargetSprite(cachedTargetPosition);
}

void AIHitt::ExecuteServiceShot() {
  EmptyTargetCache();
  const Vector3 target = GetTargetPosition();
  TennisBall* ball = currentBall.get();
  ShotManager* shots = shotManager.get();
  if (!ball || !shots) return;
  // The ball returned by the shot becomes the current one, so later reactions follow the ball that
  // was served.
  currentBall = shots->ExecuteShot(currentShotType, ball->transform()->position(), target, 1.f, 0.f, nullptr);
  RallySounds::PlayRacketHit();
  ShowTargetSprite(target);
}

void AIHitt::ResetHitState() {
  HitterBase::ResetHitState();
  EmptyTargetCache();
}

void AIHitt::EmptyTargetCache() {
  hasCalculatedTarget = false;
  cachedTargetPosition = Vector3(0);
}

void AIHitt::OnServiceComplete() {
  // A serve that came into the hit zone before it landed raised its only entry while serves were
  // still ignored; without a second look the opponent would let every such serve go by.
  const bool ballAlreadyInZone = ballIsTriggered;
  isServiceState = false;
  // The service flag must already be down when OnBallDetected is called below, since that method
  // returns at once while it is set. The trigger and the ball's position are restored after the
  // reset, as if the ball had just entered.
  ResetHitState();
  TennisBall* ball = currentBall.get();
  if (ballAlreadyInZone && ball && ball->canBeHit) {
    ballIsTriggered = true;
    ballPositionAtHitTrigger = ball->transform()->position();
    OnBallDetected();
  }
}

// Puts the hitter back to waiting for a serve; OnServiceComplete is the counterpart that releases
// it.
void AIHitt::ResetServiceState() {
  isServiceState = true;
  ballIsTriggered = false;
  HideMarker();
  ResetHitState();
}

void AIHitt::ShowTargetSprite(const Vector3& point) {
  AiAim* marker = aiAim.get();
  if (!marker) return;
  marker->transform()->set_position(point);
  marker->gameObject()->SetActive(true);
  StartCoroutine(HideMarkerLater());
}

engine::Routine AIHitt::HideMarkerLater() {
  co_await engine::Wait(markerSeconds);
  HideMarker();
}

void AIHitt::HideMarker() {
  if (AiAim* marker = aiAim.get()) marker->gameObject()->SetActive(false);
}

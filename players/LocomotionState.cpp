/*
 * Moves the player's body once per fixed step by one of four ways: dinking, the run to the landing
 * point, the joystick, or standing still. Game events and the dinking referee only set flags and
 * goals; Execute reads them, moves the body and sets blend targets, which BlendAnimator then eases
 * into the animator. Dinking mode bypasses that easing and writes the animator itself. Init must
 * come before Enter, since it fills the references, and Enter and Exit pair the event
 * subscriptions. Turns run beside all this as a single coroutine that each new turn replaces.
 */
#include "players/LocomotionState.h"

#include <cmath>

#include "engine/core/FindObjects.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "players/PlayerInput.h"
#include "players/PlayerLinks.h"
#include "rally/AimMovement.h"
#include "rally/DinkingManager.h"
#include "rally/GameActions.h"
#include "rally/MatchConductor.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/StateMachine.h"
#include "rally/TennisBall.h"

namespace math = engine::math;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Hashed once at start-up, so the calls made at every step pass an integer instead of a string.
const int LocomotionState::GoingToLocomotion = engine::Animator::StringToHash("goingToLocomotion");
const int LocomotionState::ForwardSpeed = engine::Animator::StringToHash("ForwardSpeed");
const int LocomotionState::Strafe = engine::Animator::StringToHash("Strafe");

namespace {
const int kDinkMove = engine::Animator::StringToHash("dinkmove");
const int kIsDink = engine::Animator::StringToHash("isDink");
// Fixed ids let each new dink tween kill the one before it on the same parameter.
constexpr const char* kForwardTweenId = "DinkForwardSpeedTween";
constexpr const char* kSideTweenId = "DinkSideSpeedTween";

// Keeps a diagonal from being faster than a straight push: (1, 1) has length 1.41 and becomes
// (0.71, 0.71), while (0.3, 0) stays as it is. A zero stick never reaches the division.
Vector2 ClampLength(Vector2 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 1.f ? v / length : v;
}
}  // namespace

// The input, animator and body are copied from the player here, so the player must have them set
// by now. An owner that is not a Player leaves them unset, and the later methods check for that.
void LocomotionState::Init(engine::Component* newOwner) {
  if (!newOwner) {
    engine::Log::Error("Player is null in Locomotion Init!");
    return;
  }
  BaseState::Init(newOwner);
  if (auto* player = dynamic_cast<Player*>(newOwner)) {
    playerObject = player;
    playerInput = player->playerInput;
    animator = player->animator;
    rb = player->playerRigid;
  }
  // The conductor's referee first: its object may still be off when the opponent serves.
  DinkingManager* referee = nullptr;
  if (MatchConductor* conductor = MatchConductor::Instance()) referee = conductor->dinkManager();
  if (!referee) referee = engine::FindObjectOfType<DinkingManager>();
  dinkingManager = referee;
  if (!referee) engine::Log::Warning("DinkingManager not found in scene!");
  engine::Animator* anim = animator.get();
  if (anim) anim->SetBool(GoingToLocomotion, true);
  if (Player* player = playerObject.get())
    if (ShotZoneHighlighter* area = player->playerTargetArea.get()) area->ServiceAreaToSet(ShotZoneHighlighter::kRallyZone);
  // Starts the blend from what the animator shows now, so current and target agree and nothing
  // drifts before the first input.
  if (anim) {
    currentForwardSpeed = targetForwardSpeed = anim->GetFloat(ForwardSpeed);
    currentStrafeSpeed = targetStrafeSpeed = anim->GetFloat(Strafe);
  }
}

void LocomotionState::Enter() {
  if (PlayerInput* input = playerInput.get()) input->isInputEnabled = true;
  isPlayerAllowToMove = true;
  Subscribe();
  PlayerLinks::SetHudState(stateName);
  ResetAllValues();
  // A missed-ball delay still waiting from an earlier activation finds this false and does
  // nothing.
  playerMissedBall = false;
}

void LocomotionState::Subscribe() {
  // A state cleared without Exit keeps its handlers: take them off before adding them again.
  Unsubscribe();
  GameActions::OnBallHitCourt.Add(this, &LocomotionState::HandleBallHitCourt);
  GameActions::TargetPositionForPlayer.Add(this, &LocomotionState::HandleTargetPositionForPlayer);
  GameActions::OnDinkingConditionMet.Add(this, &LocomotionState::HandleDinkingConditionMet);
  GameActions::OnDinkingModeEnd.Add(this, &LocomotionState::HandleDinkingModeEnd);
  subscribed_ = true;
}

// The flag makes this harmless to repeat: Subscribe, Exit and OnDestroy all call it, in whatever
// order they come.
void LocomotionState::Unsubscribe() {
  if (!subscribed_) return;
  GameActions::OnBallHitCourt.Remove(this, &LocomotionState::HandleBallHitCourt);
  GameActions::TargetPositionForPlayer.Remove(this, &LocomotionState::HandleTargetPositionForPlayer);
  GameActions::OnDinkingConditionMet.Remove(this, &LocomotionState::HandleDinkingConditionMet);
  GameActions::OnDinkingModeEnd.Remove(this, &LocomotionState::HandleDinkingModeEnd);
  subscribed_ = false;
}

void LocomotionState::Exit() {
  ResetAllValues();
  // Leaving dinking mode sets the HUD to Locomotion, so it has to come before the HUD is set to
  // None below; the other way round the rally HUD would stay on.
  ExitDinkingMode();
  PlayerLinks::SetHudState(BaseStateName::None);
  Unsubscribe();
  ZeroVelocity();
  isAutoMoving = false;
  isPlayingFootsteps = false;
}

// A state destroyed while active never gets its Exit, and the static events would go on calling a
// dead object.
void LocomotionState::OnDestroy() { Unsubscribe(); }

void LocomotionState::Execute() {
  const float dt = engine::Time::fixedDeltaTime();
  // Checked before the branches, so a change of mode already decides how this very step moves.
  CheckDinkingMode();
  if (isDinkingMode) {
    // The order is the priority. A run that is on yields to the joystick as soon as the aim marker
    // is locked, even though isAutoMoving stays set.
    ExecuteDinkingLogic();
  } else if (isAutoMoving && AimUnlocked()) {
    AutoRunStep(dt);
  } else if (isPlayerAllowToMove) {
    JoystickRun();
    JoystickTurn(dt);
  } else {
    SetHorizontalVelocity(0.f, 0.f);
  }
  Footsteps(dt);
  // In dinking mode the tweens and the dink run write "ForwardSpeed" themselves; blending here as
  // well would pull it back to the rally targets.
  if (!isDinkingMode) BlendAnimator(dt);
}

bool LocomotionState::AimUnlocked() const {
  Player* player = playerObject.get();
  AimMovement* marker = player ? player->aim.get() : nullptr;
  return marker && marker->isAllowToMove;
}

// Keeps the vertical speed, so falling goes on undisturbed; ZeroVelocity clears that too.
void LocomotionState::SetHorizontalVelocity(float x, float z) {
  if (engine::Rigidbody* body = rb.get()) body->set_velocity(Vector3(x, body->velocity().y, z));
}

void LocomotionState::ZeroVelocity() {
  if (engine::Rigidbody* body = rb.get()) body->set_velocity(Vector3(0.f));
}

void LocomotionState::JoystickRun() {
  PlayerInput* input = playerInput.get();
  const Vector2 stick = ClampLength(input ? input->m_Movement : Vector2(0.f));
  engine::Rigidbody* body = rb.get();
  if (std::sqrt(stick.x * stick.x + stick.y * stick.y) > inputDeadzone) {
    const Vector3 velocity(stick.x * moveSpeed, body ? body->velocity().y : 0.f, stick.y * moveSpeed);
    if (body) body->set_velocity(velocity);
    // Guards the divisions below against a zero moveSpeed.
    const float speed = moveSpeed > 0.f ? moveSpeed : 1.f;
    // Projecting the velocity on the body's own axes gives the blend. With moveSpeed 5, a full
    // push along the facing gives 5 / 5 * 3.5 = 3.5 forward and 0 strafe; the same push to the
    // body's right gives 0 and 1.
    targetForwardSpeed = math::Clamp(glm::dot(transform()->forward(), velocity) / speed * kForwardBlendRange,
                                     -kForwardBlendRange, kForwardBlendRange);
    targetStrafeSpeed = math::Clamp(glm::dot(transform()->right(), velocity) / speed, -1.f, 1.f);
  } else {
    if (body) {
      // Released, the body keeps 80% of its horizontal speed per step, so 5 m/s goes to 4, then
      // 3.2, instead of stopping dead.
      const Vector3 v = body->velocity();
      body->set_velocity(Vector3(v.x * (1.f - kReleaseDecayPerStep), v.y, v.z * (1.f - kReleaseDecayPerStep)));
    }
    SetAnimatorTargetsToIdle();
  }
}

// Yaw 0 looks along +z and 90 along +x. Stick (1, 1) gives 45; (1, -1) travels at 135 and gives
// -45, so the body backs up facing forward; (0, -1) gives 360, the same as 0. A y within the
// deadzone counts as purely sideways, 90 or -90.
float LocomotionState::StickYaw(Vector2 stick, float deadzone) {
  const float x = stick.x;
  const float y = stick.y;
  const float travel = std::atan2(x, y) * math::Rad2Deg;
  if (y > deadzone) return travel;
  // Running back: face away from the travel, towards the net.
  if (y < -deadzone) return x > 0.f ? travel - 180.f : travel + 180.f;
  return x > 0.f ? 90.f : -90.f;
}

void LocomotionState::JoystickTurn(float dt) {
  PlayerInput* input = playerInput.get();
  const Vector2 stick = input ? input->m_Movement : Vector2(0.f);
  // The squared length against the deadzone itself: turning needs a firmer push than running.
  if (stick.x * stick.x + stick.y * stick.y > inputDeadzone) {
    // The stick owns the turn now; a smooth turn left from resting would fight it.
    engine::Routines::Stop(rotateCoroutine);
    const Quaternion target = math::Euler(0.f, StickYaw(stick, inputDeadzone), 0.f);
    transform()->set_rotation(math::Lerp(transform()->rotation(), target, rotationSpeed * dt));
  } else {
    FaceNet();
  }
}

// The net stands at z = 0: a body at z = -5 turns to +z, one at zero or beyond turns to -z.
void LocomotionState::FaceNet() {
  // Either way is a turn of constant inputs, asked at every fixed step while the stick rests.
  static const Quaternion kFacingForward = math::LookRotation(math::Forward);
  static const Quaternion kFacingBack = math::LookRotation(math::Back);
  StartTurn(transform()->position().z < 0.f ? kFacingForward : kFacingBack);
}

// Drops the height so the body turns only about the vertical. A point at the body's own position,
// or straight above or below it, gives no direction and leaves the turn that is running alone.
void LocomotionState::FaceDirection(const Vector3& point) {
  const Vector3 offset = point - transform()->position();
  if (math::Magnitude(offset) <= 1e-5f) return;
  const Vector3 unit = math::Normalized(offset);
  const Vector3 flat = math::Normalized(Vector3(unit.x, 0.f, unit.z));
  if (flat == Vector3(0.f)) return;
  StartTurn(math::LookRotation(flat));
}

// Stops the old turn first, as two would both write the rotation. The new one starts from the
// rotation reached so far, so calls repeated at each step ease towards the target rather than
// finish in a fixed time.
void LocomotionState::StartTurn(const Quaternion& target) {
  engine::Routines::Stop(rotateCoroutine);
  rotateCoroutine = StartCoroutine(SmoothRotateToDirection(target));
}

// The target is taken by value because the coroutine outlives the call that started it, and
// FaceDirection passes a temporary.
engine::Routine LocomotionState::SmoothRotateToDirection(Quaternion target) {
  const Quaternion start = transform()->rotation();
  float elapsed = 0.f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    if (elapsed >= kSmoothTurnSeconds) break;
    transform()->set_rotation(math::Slerp(start, target, elapsed / kSmoothTurnSeconds));
    co_await engine::NextFrame();
  }
  // Sets the exact target, since the last frame seldom falls on the end of the turn.
  transform()->set_rotation(target);
}

void LocomotionState::HandleTargetPositionForPlayer(Vector3 point) {
  targetPosition = point;
  const Vector3 here = transform()->position();
  Vector3 goal(point.x, here.y, point.z);
  Player* player = playerObject.get();
  TennisBall* ball = player ? player->cloneBall.get() : nullptr;
  // The ball's flight direction, flattened, carries the goal on past the landing point. A ball at
  // (0, 1, 5) landing at (0, 0, -5) moves the goal to z = -5.5. Without a ball the goal is the
  // landing point itself.
  const Vector3 travel = ball ? math::Normalized(point - ball->transform()->position()) : Vector3(0.f);
  const Vector3 flat = math::Normalized(Vector3(travel.x, 0.f, travel.z));
  goal += flat * targetReachThreshold;
  projectedTargetPosition = goal;
  // A player who may not move gets the goal stored but no run, unless dinking.
  isAutoMoving = isDinkingMode || isPlayerAllowToMove;
}

void LocomotionState::AutoRunStep(float dt) {
  const Vector3 here = transform()->position();
  if (math::Distance(here, projectedTargetPosition) <= kGoalReachedDistance) {
    StopAutoMovement();
    return;
  }
  engine::Rigidbody* body = rb.get();
  const Vector3 p0 = body ? body->position() : here;
  // Works out where this step should end and never passes the goal: at 4 m/s and 0.02 s the step
  // is 0.08 m, or less if the goal is nearer. The height is the body's own, so the run stays
  // level.
  const Vector3 p1 = math::MoveTowards(p0, Vector3(projectedTargetPosition.x, p0.y, projectedTargetPosition.z),
                                       autoMoveSpeed * dt);
  // The body covers the step's distance in the physics step, so it neither drifts nor
  // overshoots, and footsteps hear the run's speed.
  if (body && dt > 0.f)
    body->set_velocity(Vector3((p1.x - p0.x) / dt, body->velocity().y, (p1.z - p0.z) / dt));
  else
    transform()->set_position(p1);
  // Looks at the landing point, not the goal beyond it, so a body that has run past it still turns
  // back towards the incoming ball.
  FaceDirection(targetPosition);
  const float speed = dt > 0.f ? math::Distance(p1, p0) / dt : 0.f;
  const Vector3 direction = math::Normalized(p1 - p0);
  const float runSpeed = autoMoveSpeed > 0.f ? autoMoveSpeed : 1.f;
  // Uses the same scale as the joystick, measured against autoMoveSpeed: a full-speed run straight
  // ahead gives 3.5, and backing away from the landing point gives a negative value.
  targetForwardSpeed = math::Clamp(speed * glm::dot(direction, transform()->forward()) / runSpeed * kForwardBlendRange,
                                   -kForwardBlendRange, kForwardBlendRange);
  targetStrafeSpeed = math::Clamp(speed * glm::dot(direction, transform()->right()) / runSpeed, -1.f, 1.f);
}

void LocomotionState::StopAutoMovement() {
  isAutoMoving = false;
  ZeroVelocity();
  SetAnimatorTargetsToIdle();
  FaceNet();
  isPlayingFootsteps = false;
}

void LocomotionState::HandleBallHitCourt() {
  Player* player = playerObject.get();
  TennisBall* ball = player ? player->cloneBall.get() : nullptr;
  if (!ball) return;
  // The test of own keeps a player without a hitter from matching a ball that nobody has hit yet.
  HitterBase* own = player->hitting.get();
  if (own && ball->LastHitBy() == own) {
    EndAimingLocomotion();
  } else if (ball->numberCourtBounces >= 1) {
    playerMissedBall = true;
    // Only starts the delay; the body is handed back after it, unless playerMissedBall is cleared
    // in the meantime.
    StartCoroutine(HandlePlayerMissedBall());
  }
}

void LocomotionState::EndAimingLocomotion() {
  isAutoMoving = false;
  isPlayerAllowToMove = true;
  Player* player = playerObject.get();
  AimMovement* marker = player ? player->aim.get() : nullptr;
  // Listeners get the marker's position, or the origin when there is no marker.
  GameActions::BallWithTargetPosition(marker ? marker->transform()->position() : Vector3(0.f));
  playerMissedBall = false;
  FaceNet();
}

engine::Routine LocomotionState::HandlePlayerMissedBall() {
  co_await engine::Wait(kMissedBallDelay);
  // The player's own shot landing, or the state being entered again, clears the flag during the
  // wait and so cancels the handover.
  if (!playerMissedBall) co_return;
  isAutoMoving = false;
  isPlayerAllowToMove = true;
  Player* player = playerObject.get();
  if (AimMovement* marker = player ? player->aim.get() : nullptr) marker->AimAllowToMove(false);
}

void LocomotionState::Footsteps(float dt) {
  Vector3 v(0.f);
  if (engine::Rigidbody* body = rb.get()) v = body->velocity();
  const float s = std::sqrt(v.x * v.x + v.z * v.z);
  currentMovementSpeed = s;
  // Standing still, or an automatic run with its footsteps turned off and the joystick locked,
  // falls to the branch that resets the timer.
  if (s > minSpeedForFootsteps && (isPlayerAllowToMove || (isAutoMoving && playFootstepsOnAutoMove))) {
    if (!isPlayingFootsteps) {
      // The timer starts from zero on setting off, so the first sound comes a full interval later.
      footstepTimer = 0.f;
      isPlayingFootsteps = true;
    }
    footstepTimer += dt;
    const float share = moveSpeed > 0.f ? s / moveSpeed : 1.f;
    // Slower running spaces the steps out, up to twice the interval. With moveSpeed 5 and an
    // interval of 0.5 s, 5 m/s gives a step every 0.5 s, 4 m/s every 0.625 s, and 2.5 m/s or less
    // every 1 s.
    if (footstepTimer >= footstepInterval / std::max(share, kSlowestFootstepShare)) {
      PlayerLinks::PlayFootstep();
      footstepTimer = 0.f;
    }
  } else {
    isPlayingFootsteps = false;
    footstepTimer = 0.f;
  }
}

void LocomotionState::BlendAnimator(float dt) {
  // A fixed share of the gap per step: 3.33 * 0.02 closes about 6.7% of it. The clamp keeps a long
  // step from overshooting the target.
  const float k = math::Clamp01(animationLerpSpeed * dt);
  currentForwardSpeed += (targetForwardSpeed - currentForwardSpeed) * k;
  currentStrafeSpeed += (targetStrafeSpeed - currentStrafeSpeed) * k;
  if (engine::Animator* anim = animator.get()) {
    anim->SetFloat(ForwardSpeed, currentForwardSpeed);
    anim->SetFloat(Strafe, currentStrafeSpeed);
  }
}

void LocomotionState::ResetAllValues() {
  currentForwardSpeed = targetForwardSpeed = 0.f;
  currentStrafeSpeed = targetStrafeSpeed = 0.f;
  if (engine::Animator* anim = animator.get()) {
    anim->SetFloat(ForwardSpeed, 0.f);
    anim->SetFloat(Strafe, 0.f);
  }
  ZeroVelocity();
  isPlayingFootsteps = false;
  footstepTimer = 0.f;
  currentMovementSpeed = 0.f;
}

// Refusing movement stops the body and the joystick but leaves isAutoMoving as it is, and Execute
// looks at that first. PlayerAllowToMove only sets the flag and stops nothing.
void LocomotionState::AllowPlayerToMove(bool allow) {
  isPlayerAllowToMove = allow;
  if (allow) return;
  SetHorizontalVelocity(0.f, 0.f);
  SetAnimatorTargetsToIdle();
  isPlayingFootsteps = false;
}

void LocomotionState::SetAnimatorTargetsToIdle() { targetForwardSpeed = targetStrafeSpeed = 0.f; }

// Without a player or a state machine the state counts as inactive.
bool LocomotionState::IsActiveState() const {
  Player* player = playerObject.get();
  StateMachine* machine = player ? player->statemachine.get() : nullptr;
  return machine && machine->IsActive(this);
}

// Dinking mode.

void LocomotionState::CheckDinkingMode() {
  DinkingManager* referee = dinkingManager.get();
  if (!referee) return;
  const bool inPosition = referee->IsPlayerInDinkingPosition();
  if (inPosition && !isDinkingMode)
    EnterDinkingMode();
  else if (!inPosition && isDinkingMode)
    ExitDinkingMode();
}

// The events and the check in Execute lead to the same switch; whichever comes first makes it, and
// the mode flag turns the other into a no-op.
void LocomotionState::HandleDinkingConditionMet() {
  if (!isDinkingMode) EnterDinkingMode();
}

void LocomotionState::HandleDinkingModeEnd() {
  if (isDinkingMode) ExitDinkingMode();
}

void LocomotionState::EnterDinkingMode() {
  if (isDinkingMode) return;
  isDinkingMode = true;
  PlayerLinks::SetHudState(BaseStateName::None);
  PlayerLinks::ShowDinkButtons(true);
  PlayerLinks::SetCamera("KitchenCamera");
  // Dinking moves the transform directly, so speed left over from the rally would carry the body
  // on by itself.
  ZeroVelocity();
  if (engine::Animator* anim = animator.get()) {
    anim->SetFloat(ForwardSpeed, 0.f);
    anim->SetFloat(kDinkMove, 0.f);
    anim->SetBool(kIsDink, true);
    anim->SetBool(GoingToLocomotion, false);
  }
  FaceNet();
}

void LocomotionState::ExitDinkingMode() {
  if (!isDinkingMode) return;
  isDinkingMode = false;
  PlayerLinks::SetHudState(BaseStateName::Locomotion);
  PlayerLinks::ShowDinkButtons(false);
  PlayerLinks::SetCamera("NormalCamera");
  engine::Animator* anim = animator.get();
  if (anim) anim->SetFloat(kDinkMove, 0.f);
  isForwardAllow = true;
  // Drops a run begun in dinking mode, so the rally does not go on towards its goal.
  isAutoMoving = false;
  rootMotionOffset = Vector3(0.f);
  if (anim) {
    anim->SetBool(kIsDink, false);
    anim->SetBool(GoingToLocomotion, true);
  }
  ZeroVelocity();
  FaceNet();
}

void LocomotionState::ExecuteDinkingLogic() {
  if (isAutoMoving)
    MoveTowardsTargetInDinkingMode();
  else
    HandleDinkingMovement();
}

float LocomotionState::DinkForwardTarget(float y, float deadzone) {
  if (y < -kDinkSlowForward) return -kForwardBlendRange;
  if (y < -deadzone) return -kDinkSlowForward;
  if (y > kDinkSlowForward) return kForwardBlendRange;
  if (y > deadzone) return kDinkSlowForward;
  return 0.f;
}

void LocomotionState::HandleDinkingMovement() {
  PlayerInput* input = playerInput.get();
  const Vector2 stick = ClampLength(input ? input->m_Movement : Vector2(0.f));
  float sideTarget = 0.f;
  if (std::fabs(stick.x) > inputDeadzone) {
    Vector3 p = transform()->position();
    // Slides along world x only: a full push at 3 m/s covers 0.06 m in a 0.02 s step. The forward
    // part of the stick drives just the animation.
    p.x = math::Clamp(p.x + stick.x * dinkMoveSpeed * engine::Time::fixedDeltaTime(), leftBoundary, rightBoundary);
    transform()->set_position(p);
    sideTarget = kDinkSideBlend * stick.x;
  }
  const float forwardTarget = DinkForwardTarget(stick.y, inputDeadzone);
  engine::Animator* anim = animator.get();
  if (!anim) return;
  // The tween callbacks hold their own reference and test it at each call, because they run after
  // this method has returned.
  engine::Ref<engine::Animator> held = anim;
  // Each step replaces the tween with one from the animator's present value to the newest target,
  // so the blend follows the stick without jumps.
  engine::Tweens::Kill(kForwardTweenId);
  engine::Tweens::To([held] { return held ? held->GetFloat(ForwardSpeed) : 0.f; },
                     [held](float v) {
                       if (held) held->SetFloat(ForwardSpeed, v);
                     },
                     forwardTarget, kDinkTweenSeconds, this)
      .SetEase(engine::Ease::OutQuad)
      .SetId(kForwardTweenId);
  engine::Tweens::Kill(kSideTweenId);
  engine::Tweens::To([held] { return held ? held->GetFloat(kDinkMove) : 0.f; },
                     [held](float v) {
                       if (held) held->SetFloat(kDinkMove, v);
                     },
                     sideTarget, kDinkTweenSeconds, this)
      .SetEase(engine::Ease::OutQuad)
      .SetId(kSideTweenId);
}

void LocomotionState::MoveTowardsTargetInDinkingMode() {
  const Vector3 here = transform()->position();
  if (math::Distance(here, projectedTargetPosition) <= kGoalReachedDistance) {
    StopAutoMovement();
    return;
  }
  const Vector3 d = math::Normalized(projectedTargetPosition - here);
  // Moves straight towards the goal, then holds x within the slide limits.
  Vector3 p = math::MoveTowards(here, projectedTargetPosition, autoMoveSpeed * engine::Time::fixedDeltaTime());
  p.x = math::Clamp(p.x, leftBoundary, rightBoundary);
  transform()->set_position(p);
  engine::Animator* anim = animator.get();
  if (!anim) return;
  const float k = math::Clamp01(dinkAnimationSpeed * engine::Time::fixedDeltaTime());
  const float forward = anim->GetFloat(ForwardSpeed);
  // Forward follows the direction of the run in proportion, up to 2 either way, while the side
  // blend below takes a full 1.5 by sign alone, with straight ahead counting as right.
  anim->SetFloat(ForwardSpeed, forward + (kDinkRunForwardBlend * d.z - forward) * k);
  const float side = anim->GetFloat(kDinkMove);
  const float sideTarget = d.x < 0.f ? -kDinkRunSideBlend : kDinkRunSideBlend;
  anim->SetFloat(kDinkMove, side + (sideTarget - side) * k);
}

void LocomotionState::OnAnimatorMove() {
  // Only while this state runs: an idle rally state must not move or turn the body.
  if (!isDinkingMode || !IsActiveState()) return;
  engine::Animator* anim = animator.get();
  if (!anim) return;
  Vector3 p = transform()->position();
  if (anim->applyRootMotion()) {
    rootMotionOffset = anim->deltaPosition();
    // Of the animation's own motion only the sideways part is used, within the slide limits; the
    // rotation is then reset to face +z.
    p.x = math::Clamp(p.x + rootMotionOffset.x, leftBoundary, rightBoundary);
    transform()->set_position(p);
    transform()->set_rotation(math::Identity);
  } else if (isForwardAllow) {
    const Vector3 root = anim->rootPosition();
    // Takes x and z from the animator's root but keeps the body's own height.
    transform()->set_position(Vector3(root.x, p.y, root.z));
  }
}

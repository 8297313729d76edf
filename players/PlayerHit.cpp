/*
 * Brings a shot press and the incoming ball together: a press is stored as one waiting shot, and
 * whichever of the two comes last starts the swing. Presses and the opponent's strike arrive as
 * hub events, while the ball's arrival comes through OnBallDetected. From the start of aiming
 * until OnHitExecuted the stick belongs to the aim marker and the body's locomotion is held; the
 * strike hands control back and announces the target. The swing state, such as hasTriggeredHit and
 * ballIsTriggered, is inherited from the base hitter and gates both routes.
 */
#include "players/PlayerHit.h"

#include "engine/anim/Animator.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "players/AiPlayer.h"
#include "players/LocomotionState.h"
#include "players/NavMeshLocomotion.h"
#include "players/Player.h"
#include "rally/AimMovement.h"
#include "rally/GameActions.h"
#include "rally/MatchConductor.h"
#include "rally/StateMachine.h"
#include "rally/TennisBall.h"

namespace math = engine::math;
using engine::Vector3;

namespace {
// Where a shot goes when the player has no aim marker: deep in the middle of the other half.
const Vector3 kTargetWithoutMarker{0.f, 0.f, 4.5f};

// Null without a player, a state machine or a locomotion component, so callers test the result
// before touching the movement flag.
LocomotionState* ActiveLocomotion(Player* player) {
  StateMachine* machine = player ? player->statemachine.get() : nullptr;
  return machine ? machine->GetStateComponent<LocomotionState>() : nullptr;
}
}  // namespace

void PlayerHit::OnEnable() {
  SetupColliderDetection();
  Subscribe();
}

void PlayerHit::OnDisable() {
  CleanupColliderDetection();
  ResetHitState();
  Unsubscribe();
}

void PlayerHit::Subscribe() {
  // Clearing first keeps each handler registered once even if Subscribe runs twice; a doubled
  // handler would handle one press twice.
  Unsubscribe();
  GameActions::OnNormalShootButtonPressed.Add(this, &PlayerHit::NormalShot);
  GameActions::OnSliceButtonPressed.Add(this, &PlayerHit::SliceShot);
  GameActions::OnLobShootButtonPressed.Add(this, &PlayerHit::LobShot);
  GameActions::OnDinkButtonPressed.Add(this, &PlayerHit::TopSpinShot);
  // The flag is read here and again in HandleOpponentHit. Switching it off works at once, but
  // switching it on while this component is enabled has no effect until the next Subscribe.
  if (enableEarlyAiming) GameActions::OnOpponentHitBall.Add(this, &PlayerHit::HandleOpponentHit);
  subscribed_ = true;
}

void PlayerHit::Unsubscribe() {
  if (!subscribed_) return;
  GameActions::OnNormalShootButtonPressed.Remove(this, &PlayerHit::NormalShot);
  GameActions::OnSliceButtonPressed.Remove(this, &PlayerHit::SliceShot);
  GameActions::OnLobShootButtonPressed.Remove(this, &PlayerHit::LobShot);
  GameActions::OnDinkButtonPressed.Remove(this, &PlayerHit::TopSpinShot);
  // Removed whatever enableEarlyAiming says now, because the flag may have changed since
  // Subscribe.
  GameActions::OnOpponentHitBall.Remove(this, &PlayerHit::HandleOpponentHit);
  subscribed_ = false;
}

void PlayerHit::Start() { StartCoroutine(InitializeAfterFirstFrame()); }

engine::Routine PlayerHit::InitializeAfterFirstFrame() {
  // Waiting a frame lets values given to the player during the first frame be in place before they
  // are copied.
  co_await engine::NextFrame();
  InitializePlayerComponents();
}

void PlayerHit::InitializePlayerComponents() {
  Player* owner = player.get();
  if (!owner) return;
  // These are copies taken once. A ball or paddle point set on the player later does not reach the
  // hitter through this method unless it is called again.
  currentBall = owner->cloneBall;
  thower = owner->playerPaddlePosition;
}

void PlayerHit::Update() { UpdateInputBuffer(); }

void PlayerHit::UpdateInputBuffer() {
  if (!hasBufferedShot) return;
  // Counts down in frame time: with 0.5 s to wait and frames of 0.02 s, a press is forgotten after
  // about 25 frames.
  bufferTimeRemaining -= engine::Time::deltaTime();
  if (bufferTimeRemaining <= 0.f) {
    hasBufferedShot = false;
    bufferTimeRemaining = 0.f;
  }
}

void PlayerHit::NormalShot() { BufferShot(ShotType::Flat); }
void PlayerHit::SliceShot() { BufferShot(ShotType::Slice); }
void PlayerHit::LobShot() { BufferShot(ShotType::DropOrLob); }
void PlayerHit::TopSpinShot() { BufferShot(ShotType::Dink); }

void PlayerHit::HandleOpponentHit() {
  if (enableEarlyAiming) StartAiming();
}

void PlayerHit::BufferShot(ShotType type) {
  // A press during a pending swing is dropped, not kept for later.
  if (hasTriggeredHit) return;
  // There is a single slot, so a later press replaces the earlier one and restarts the wait: a
  // slice with 0.2 s left followed by a lob becomes a lob with the full 0.5 s.
  bufferedShotType = type;
  bufferTimeRemaining = inputBufferTime;
  hasBufferedShot = true;
  if (CanExecuteBufferedShot()) ExecuteBufferedShot(type);
}

bool PlayerHit::CanExecuteBufferedShot() const {
  TennisBall* ball = currentBall.get();
  // A ball held for the serve lies inside the hit zone too: only a ball in flight can be played.
  return ballIsTriggered && ball && ball->canBeHit && ball->isMoving;
}

void PlayerHit::ExecuteBufferedShot(ShotType type) {
  // Set before ExecuteHit so that the hit starts with the type of this press and not that of the
  // previous shot.
  currentShotType = type;
  ExecuteHit();
  // Without this the same press could be played again on the next detection. The remaining time
  // needs no reset, as it is ignored until another press rewrites it.
  hasBufferedShot = false;
}

void PlayerHit::OnBallDetected() {
  if (hasTriggeredHit) return;
  TennisBall* ball = currentBall.get();
  // The serve's ball waiting in the hand is not an incoming ball: aiming must wait for one.
  if (!ball || !ball->isMoving) return;
  // Must come before the buffered check below, since CanExecuteBufferedShot requires the flag. It
  // also lets a press made after this moment play at once from BufferShot.
  ball->canBeHit = true;
  StartAiming();
  if (hasBufferedShot && CanExecuteBufferedShot()) ExecuteBufferedShot(bufferedShotType);
}

void PlayerHit::StartAiming() {
  // With early aiming one ball leads here twice, at the opponent's strike and again at detection;
  // the second call must change nothing.
  if (isAiming) return;
  Player* owner = player.get();
  if (AimMovement* marker = owner ? owner->aim.get() : nullptr) marker->AimAllowToMove(true);
  if (LocomotionState* locomotion = ActiveLocomotion(owner)) locomotion->isPlayerAllowToMove = false;
  isAiming = true;
}

void PlayerHit::ExecuteHit() {
  HitterBase::ExecuteHit();
  TennisBall* ball = currentBall.get();
  EnableIK(true, ball ? ball->transform() : nullptr);
}

void PlayerHit::TriggerHitAnimation(ShotDirection direction) {
  Player* owner = player.get();
  engine::Animator* animator = owner ? owner->animator.get() : nullptr;
  if (!animator) return;
  animator->SetTrigger(direction == ShotDirection::Right ? "RightHit" : "LeftHit");
}

Vector3 PlayerHit::GetTargetPosition() {
  Player* owner = player.get();
  AimMovement* marker = owner ? owner->aim.get() : nullptr;
  // The marker is read at the moment of the call, so steering done before then counts towards the
  // target.
  return marker ? marker->transform()->position() : kTargetWithoutMarker;
}

void PlayerHit::OnHitExecuted() {
  EnableIK(false, nullptr);
  // One copy serves both the opponent's run and the hub event, so both get the same point.
  const Vector3 target = finalTargetPosition;
  // The opponent starts to run towards where the shot goes.
  if (MatchConductor* conductor = MatchConductor::Instance())
    if (auto* opponent = dynamic_cast<AiPlayer*>(conductor->aiPlayer()))
      if (NavMeshLocomotion* running = opponent->navMeshLocomotion.get()) running->RespondToPlayerAim(target);
  Player* owner = player.get();
  // Frozen where it was aimed, still shown, until this shot lands.
  if (AimMovement* marker = owner ? owner->aim.get() : nullptr) marker->isAllowToMove = false;
  // Undoes the hold placed by StartAiming; without it the body would stay put after the strike.
  if (LocomotionState* locomotion = ActiveLocomotion(owner)) locomotion->isPlayerAllowToMove = true;
  if (owner) owner->InstantiateEffect(ballPositionAtHitTrigger);
  GameActions::BallWithTargetPosition(target);
  // Re-arms StartAiming, which returns at once while this is set.
  isAiming = false;
}

void PlayerHit::EnableIK(bool enable, engine::Transform* ball) {
  Player* owner = player.get();
  engine::PositionConstraint* constraint = owner ? owner->positionConst.get() : nullptr;
  if (ball && enable) {
    // Unit direction from the hitter to the ball. With the hitter at x 0 and the ball at x 1 at
    // the same height and depth, the goal lies at x 1.5, so the arm stretches through the ball.
    const Vector3 d = math::Normalized(ball->position() - transform()->position());
    if (!ikTarget) ikTarget = engine::GameObject::Create("IK_Target")->transform();
    ikTarget->set_position(ball->position() + kIKReachBeyondBall * d);
    if (constraint) constraint->SetSource(0, engine::ConstraintSource{ikTarget, 1.f});
  }
  if (constraint) constraint->set_constraintActive(enable);
  engine::TwoBoneIKConstraint* ik = owner ? owner->rightHandIK.get() : nullptr;
  if (!ik) return;
  // A new ramp replaces the running one: the release must not be overwritten by a late rise.
  engine::Routines::Stop(ikRamp_);
  // The release starts from the present weight: a rise cut short at 0.6 falls from 0.6 instead of
  // jumping to 1 first. The rise starts from 0.
  ikRamp_ = StartCoroutine(enable ? AdjustIKWeight(0.f, 1.f, kIKRampSeconds) : AdjustIKWeight(ik->weight(), 0.f, kIKRampSeconds));
}

engine::Routine PlayerHit::AdjustIKWeight(float from, float to, float duration) {
  float t = 0.f;
  // A duration of zero or less skips the loop, and the end weight is set at once.
  while (t < 1.f && duration > 0.f) {
    // Looked up again after each wait, because the player or the constraint may be gone by the
    // next frame.
    Player* owner = player.get();
    engine::TwoBoneIKConstraint* ik = owner ? owner->rightHandIK.get() : nullptr;
    if (!ik) co_return;
    ik->set_weight(from + math::Clamp01(t) * (to - from));
    // At 0.02 s a frame and 0.2 s in all, t grows by 0.1 a frame, so the ramp takes about ten
    // frames.
    t += engine::Time::deltaTime() / duration;
    co_await engine::NextFrame();
  }
  Player* owner = player.get();
  // The loop ends without writing the last value: its final write may be at t 0.9, so the exact
  // end weight is set here.
  if (engine::TwoBoneIKConstraint* ik = owner ? owner->rightHandIK.get() : nullptr) ik->set_weight(to);
}

void PlayerHit::ResetServiceState() {
  hasBufferedShot = false;
  isAiming = false;
  ResetHitState();
}

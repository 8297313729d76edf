/*
 * Runs the player's dink stance at the net: it faces a fixed direction, slides sideways within
 * limits and feeds the stick to the animator. Init takes the input and animator from the player,
 * and Enter fixes the side limits around the spot where the stance began. Each Execute then eases
 * the blend values toward the stick, and OnAnimatorMove turns the animator's root movement into
 * position. Enter and Exit share one reset, then set the animator flags that lead into or out of
 * the stance.
 */
#include "players/DinkState.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "players/LocomotionState.h"
#include "players/Player.h"
#include "players/PlayerInput.h"
#include "players/PlayerLinks.h"
#include "rally/StateMachine.h"

namespace math = engine::math;

namespace {
const int kIsDink = engine::Animator::StringToHash("isDink");
const int kGoingToLocomotion = engine::Animator::StringToHash("goingToLocomotion");
const int kForwardSpeed = engine::Animator::StringToHash("ForwardSpeed");
const int kSideSpeed = engine::Animator::StringToHash("SideSpeed");
const int kDinkMove = engine::Animator::StringToHash("dinkmove");
constexpr const char* kForwardTweenId = "ForwardSpeedTween";
constexpr const char* kSideTweenId = "SideSpeedTween";
constexpr float kTweenSeconds = 0.3f;
constexpr float kSideBlend = 2.f;
}  // namespace

void DinkState::Init(engine::Component* newOwner) {
  if (!newOwner) {
    engine::Log::Error("Player is null in Dink State Init!");
    return;
  }
  BaseState::Init(newOwner);
  // An owner that is not a Player leaves these references as they were; the methods below check
  // them before use.
  if (auto* player = dynamic_cast<Player*>(newOwner)) {
    playerObject = player;
    playerInput = player->playerInput;
    animator = player->animator;
  }
}

void DinkState::Enter() {
  set_enabled(true);
  if (engine::Animator* anim = animator.get()) {
    anim->SetBool(kIsDink, true);
    anim->SetBool(kGoingToLocomotion, false);
  }
  // Entering at x = 3 with a limitRange of 2 allows x from 1 to 5 until the next Enter.
  const float x = transform()->position().x;
  leftBoundary = x - limitRange;
  rightBoundary = x + limitRange;
  ResetThisState();
  PlayerLinks::SetHudState(stateName);
}

void DinkState::Execute() {
  CalculateMovement();
  PlayerInput* input = playerInput.get();
  HandleServeState(input ? input->m_Movement.x : 0.f);
}

void DinkState::Exit() {
  // The reset sets isDink to true, so it has to come before the lines that clear it; the other way
  // round the animator would stay in the dink.
  ResetThisState();
  if (engine::Animator* anim = animator.get()) {
    anim->SetBool(kIsDink, false);
    anim->SetBool(kGoingToLocomotion, true);
  }
  set_enabled(false);
}

void DinkState::ResetThisState() {
  transform()->set_rotation(math::Identity);
  isForwardAllow = false;
  // The tween goes first, since a running one would write over the zero set below.
  engine::Tweens::Kill(kForwardTweenId);
  if (engine::Animator* anim = animator.get()) {
    anim->SetBool(kIsDink, true);
    anim->SetFloat(kForwardSpeed, 0.f);
  }
}

void DinkState::CalculateMovement() {
  PlayerInput* input = playerInput.get();
  engine::Vector2 stick = input ? input->m_Movement : engine::Vector2(0.f);
  const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
  // Keeps diagonals no faster than straight pushes: (1, 1) becomes about (0.71, 0.71), while a
  // half push keeps its length.
  if (length > 1.f) stick /= length;
  const float forwardTarget = LocomotionState::DinkForwardTarget(stick.y, inputDeadzone);
  isForwardAllow = true;
  engine::Animator* anim = animator.get();
  if (!anim) return;
  // The tween callbacks outlive this call, so they hold a Ref and test it on each use instead of
  // keeping the raw pointer.
  engine::Ref<engine::Animator> held = anim;
  auto ease = [this, held](int parameter, float to, const char* id) {
    // Killing the earlier tween of the same id leaves one writer per parameter. The new one starts
    // from the current value, so a changed stick bends the blend without a jump.
    engine::Tweens::Kill(id);
    engine::Tweens::To([held, parameter] { return held ? held->GetFloat(parameter) : 0.f; },
                       [held, parameter](float v) {
                         if (held) held->SetFloat(parameter, v);
                       },
                       to, kTweenSeconds, this)
        .SetEase(engine::Ease::OutQuad)
        .SetId(id);
  };
  ease(kForwardSpeed, forwardTarget, kForwardTweenId);
  // A full push to the right gives 2, and a push within the dead zone gives 0.
  ease(kSideSpeed, std::fabs(stick.x) <= inputDeadzone ? 0.f : kSideBlend * stick.x, kSideTweenId);
}

void DinkState::HandleServeState(float x) {
  engine::Animator* anim = animator.get();
  if (!anim) return;
  // Only the direction counts, with no dead zone: 0.05 gives 1 and -0.8 gives -1.
  anim->SetFloat(kDinkMove, x == 0.f ? 0.f : (x > 0.f ? 1.f : -1.f));
}

bool DinkState::IsActiveState() const {
  Player* player = playerObject.get();
  StateMachine* machine = player ? player->statemachine.get() : nullptr;
  return machine && machine->IsActive(this);
}

void DinkState::OnAnimatorMove() {
  // Never while inactive: it would force the identity rotation and undo every turn.
  if (!IsActiveState()) return;
  engine::Animator* anim = animator.get();
  if (!anim) return;
  engine::Vector3 p = transform()->position();
  if (anim->applyRootMotion()) {
    rootMotionOffset = anim->deltaPosition();
    // Only x follows the root motion, and it is held inside the limits from Enter; height and
    // depth stay as they are.
    p.x = math::Clamp(p.x + rootMotionOffset.x, leftBoundary, rightBoundary);
    transform()->set_position(p);
    transform()->set_rotation(math::Identity);
  } else if (isForwardAllow) {
    const engine::Vector3 root = anim->rootPosition();
    // Without root motion the animator's own root position sets x and z, and the current height is
    // kept.
    transform()->set_position(engine::Vector3(root.x, p.y, root.z));
  }
}

/*
 * Plays the human side by script: an announced landing point sets where to run, Update moves there
 * and strikes while hits remain, and OnHitExecuted reports the shot and moves on to the next
 * target.
 */
#include "content/LabPlayerHitter.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "players/NavMeshLocomotion.h"
#include "rally/GameActions.h"
#include "rally/TennisBall.h"

using engine::Vector3;
namespace math = engine::math;

void LabPlayerHitter::Start() {
  GameActions::TargetPositionForPlayer.AddFunction([this](Vector3 landing) { RunTowards(landing); }, this);
}

void LabPlayerHitter::RunTowards(Vector3 landing) {
  // This side has negative z: a landing at z = -4 gives a run to -4.5, while one at -1 gives -1.5,
  // which the minimum pulls back to -2.3.
  const Vector3 fromNet = math::Normalized(Vector3(0.f, 0.f, landing.z));
  runTo_ = landing + fromNet * overshoot;
  runTo_.y = 0.f;
  runTo_.z = std::min(runTo_.z, kitchenLineZ);
  running_ = true;
}

void LabPlayerHitter::TriggerHitAnimation(ShotDirection) {}

Vector3 LabPlayerHitter::GetTargetPosition() {
  if (targets.empty()) return Vector3(0.f, 0.f, 4.f);
  // The counter only grows; the remainder wraps it round the list, which must not be empty here.
  return targets[nextTarget_ % targets.size()];
}

void LabPlayerHitter::OnHitExecuted() {
  ++hitsMade;
  const Vector3 target = finalTargetPosition;
  ++nextTarget_;
  GameActions::BallWithTargetPosition(target);
  if (NavMeshLocomotion* running = opponent.get()) running->RespondToPlayerAim(target);
}

engine::Transform* LabPlayerHitter::BallHand() const { return hand.get(); }

void LabPlayerHitter::SetCloneBall(TennisBall* ball) { currentBall = ball; }

void LabPlayerHitter::Update() {
  if (running_) {
    const Vector3 p = transform()->position();
    transform()->set_position(math::MoveTowards(p, runTo_, runSpeed * engine::Time::deltaTime()));
    running_ = math::Distance(transform()->position(), runTo_) > 1e-3f;
  }
  // A hit is used up before the strike, and at zero the ball goes by.
  if (hitsLeft > 0 && ballIsTriggered && CanExecuteHit()) {
    --hitsLeft;
    currentShotType = ShotType::Flat;
    ExecuteHit();
  }
}

/*
 * Places the machine's body and its court marker, at once or with an eased slide, and reports
 * where balls start. AimAt drops a ray to find the surface for the marker, while MoveTo needs no
 * ray. Both log an error and change nothing when their transform is unassigned; a missing mouth is
 * only logged, since the start position has a fallback.
 */
#include "modes/AIMachineController.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

namespace math = engine::math;
using engine::Vector3;

void AIMachineController::Start() {
  if (!ballStartPosition) engine::Log::Error("Ball start position is not assigned!");
}

Vector3 AIMachineController::GetBallStartPosition() const {
  if (engine::Transform* mouth = ballStartPosition.get()) return mouth->position();
  return transform()->position();
}

void AIMachineController::AimAt(const Vector3& targetPosition, bool animated, float duration) {
  engine::Transform* marker = aimPointTransform.get();
  if (!marker) {
    engine::Log::Error("Aim point transform is not assigned!");
    return;
  }
  engine::RaycastHit hit;
  // The ray starts 5 above the target and runs 10 down: for a target at height 0 it searches from
  // 5 to -5. On a miss the marker, and any slide it is in, are left alone.
  if (!engine::Physics::Raycast(targetPosition + math::Up * kRayLift, math::Down, hit, kRayLength,
                                engine::LayerMask(engine::Physics::DefaultRaycastLayers))) {
    engine::Log::Warning("No collider hit when aiming. Aim point not moved.");
    return;
  }
  if (animated) {
    // A new aim takes over from wherever the last slide has got to.
    engine::Tweens::KillTweensOf(marker);
    engine::Tweens::Move(marker, hit.point, duration).SetEase(engine::Ease::InOutSine);
  } else {
    marker->set_position(hit.point);
  }
}

void AIMachineController::MoveTo(const Vector3& position, bool animated, float duration) {
  engine::Transform* body = machineTransform.get();
  if (!body) {
    engine::Log::Error("Machine transform is not assigned!");
    return;
  }
  // The point's height is ignored: a body at height 1 sent to (2, 0, 7) goes to (2, 1, 7).
  const Vector3 destination(position.x, body->position().y, position.z);
  if (animated)
    engine::Tweens::Move(body, destination, duration).SetEase(engine::Ease::InOutSine);
  else
    body->set_position(destination);
}

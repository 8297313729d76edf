#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

// The Lucky Shot ball machine: the point its balls start from, and the marker it slides onto
// the court where the next ball will land, so the player sees it coming. It launches nothing
// itself; the round does.
class AIMachineController : public engine::Behaviour {
 public:
  AIMachineController() = default;

  // The machine's body, moved by MoveTo.
  engine::Ref<engine::Transform> machineTransform;
  // The marker on the court.
  engine::Ref<engine::Transform> aimPointTransform;
  // The machine's mouth.
  engine::Ref<engine::Transform> ballStartPosition;

  // The mouth, or the machine's own position without one.
  engine::Vector3 GetBallStartPosition() const;
  // Puts the marker on the surface found within 5 m above or below the target point, at once or
  // with an in-out sine slide of `duration` seconds that starts from wherever the marker is.
  void AimAt(const engine::Vector3& targetPosition, bool animated, float duration);
  // Moves the body to the point's x and z, keeping its own height.
  void MoveTo(const engine::Vector3& position, bool animated, float duration);

  void Start() override;

  static constexpr float kRayLift = 5.f;
  static constexpr float kRayLength = 10.f;
};

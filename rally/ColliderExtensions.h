#pragma once
#include "engine/core/Math.h"

namespace engine {
class Collider;
}

// Target points on colliders: the opponent and the Lucky Shot round draw their aims here.
class ColliderExtensions {
 public:
  ColliderExtensions() = delete;
  // A random point on top of the area's bounds that lies on the collider, kept edgeOffset from
  // the bounds' sides; the centre of the bounds' top face when no try finds one.
  static engine::Vector3 GenerateRandomTargetPosition(engine::Collider* targetArea, float edgeOffset = 1.f,
                                                      int maxAttempts = 100);
  // Closer than 1 mm to the collider (inside counts).
  static bool IsPointInsideCollider(engine::Collider* collider, const engine::Vector3& point);

  static constexpr float kInsideTolerance = 0.001f;
  static constexpr float kSmallZoneOffsetShare = 0.1f;
};

#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis: `height` counts both caps, `direction` is 0 x, 1 y, 2 z.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() = default;
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;

  Bounds bounds() const override;
  Vector3 ClosestPoint(const Vector3& p) const override;
  ShapeDescription Describe() const override;
  ShapeInputs Inputs() const override;
  // The two centres of the caps in world space and the world radius.
  void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;
};

}  // namespace engine

#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere shape; its world radius uses the largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  SphereCollider() = default;
  float radius = 0.5f;

  Bounds bounds() const override;
  Vector3 ClosestPoint(const Vector3& p) const override;
  ShapeDescription Describe() const override;
  ShapeInputs Inputs() const override;
  float WorldRadius() const;
};

}  // namespace engine

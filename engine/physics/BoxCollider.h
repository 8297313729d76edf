#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box shape, `size` in the object's local units around `center`.
class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;
  Vector3 size{1};

  Bounds bounds() const override;
  Vector3 ClosestPoint(const Vector3& p) const override;
  ShapeDescription Describe() const override;
  ShapeInputs Inputs() const override;
  // Half sizes in world units (scale applied).
  Vector3 WorldHalfExtents() const;
};

}  // namespace engine

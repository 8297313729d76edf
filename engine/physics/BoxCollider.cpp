/*
 * Answers world-space queries for a box by applying the transform's scale to its half sizes, then
 * its rotation.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

// Mirrored scale must not give negative halves: ClosestPoint's clamp needs -h <= h.
Vector3 BoxCollider::WorldHalfExtents() const { return glm::abs(size * transform()->lossyScale()) * 0.5f; }

Bounds BoxCollider::bounds() const {
  const glm::mat3 r = glm::mat3_cast(transform()->rotation());
  const Vector3 h = WorldHalfExtents();
  Vector3 e{0};
  // Sums each turned axis's reach (glm indexes columns first): half sizes (2, 1, 1) turned 45
  // degrees about y reach about 2.12 along x.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) e[row] += std::fabs(r[col][row]) * h[col];
  Bounds b;
  b.center = WorldCenter();
  b.extents = e;
  return b;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& p) const {
  const Quaternion rot = transform()->rotation();
  const Vector3 c = WorldCenter();
  const Vector3 h = WorldHalfExtents();
  Vector3 local = glm::inverse(rot) * (p - c);
  const Vector3 clamped = glm::clamp(local, -h, h);
  // A point inside comes back exactly, without rounding from the rotations.
  if (clamped == local) return p;
  return c + rot * clamped;
}

ShapeDescription BoxCollider::Describe() const {
  ShapeDescription d;
  d.kind = ShapeDescription::Kind::Box;
  d.size = glm::abs(size * transform()->lossyScale());
  d.offset = center * transform()->lossyScale();
  return d;
}

ShapeInputs BoxCollider::Inputs() const {
  ShapeInputs in;
  in.Put(0, center);
  in.Put(3, size);
  return in;
}

}  // namespace engine

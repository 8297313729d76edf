/*
 * Derives a world-space sphere from the local radius and the object's scale, and answers bounds,
 * nearest-point and shape queries from it.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

float SphereCollider::WorldRadius() const {
  // Mirrored axes count by size: radius 0.5 at scale (1, -3, 2) gives 1.5.
  const Vector3 s = glm::abs(transform()->lossyScale());
  return std::fabs(radius) * std::max(s.x, std::max(s.y, s.z));
}

Bounds SphereCollider::bounds() const {
  Bounds b;
  b.center = WorldCenter();
  b.extents = Vector3(WorldRadius());
  return b;
}

Vector3 SphereCollider::ClosestPoint(const Vector3& p) const {
  const Vector3 c = WorldCenter();
  const float r = WorldRadius();
  const Vector3 d = p - c;
  const float len = math::Magnitude(d);
  // Inside points return unchanged, which also keeps a zero length out of the division.
  if (len <= r) return p;
  return c + d / len * r;
}

ShapeDescription SphereCollider::Describe() const {
  ShapeDescription d;
  d.kind = ShapeDescription::Kind::Sphere;
  d.radius = WorldRadius();
  d.offset = center * transform()->lossyScale();
  return d;
}

ShapeInputs SphereCollider::Inputs() const {
  ShapeInputs in;
  in.Put(0, center);
  in.Put(3, radius);
  return in;
}

}  // namespace engine

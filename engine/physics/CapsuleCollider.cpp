/*
 * Turns a capsule's local radius, height and axis into world sizes, and answers bounds and
 * nearest-point queries from them. Measure applies the scale, and WorldSegment places the result
 * as a segment that bounds and ClosestPoint grow by the radius. Describe uses the same Measure, so
 * the described shape and these queries agree on size.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {
int Axis(int direction) { return direction >= 0 && direction <= 2 ? direction : 1; }

// World radius and half length of the inner segment.
void Measure(const CapsuleCollider& c, float& radius, float& halfSegment) {
  const Vector3 s = glm::abs(c.transform()->lossyScale());
  const int axis = Axis(c.direction);
  float across = 0.f;
  for (int i = 0; i < 3; ++i)
    if (i != axis) across = std::max(across, s[i]);
  radius = std::fabs(c.radius) * across;
  const float height = std::fabs(c.height) * s[axis];
  // With radius 0.5, height 2, direction 1 and scale (1, 3, 2), the radius is 1, the height 6 and
  // this 2. A height below the diameter gives 0, which leaves a sphere.
  halfSegment = std::max(0.f, height * 0.5f - radius);
}
}  // namespace

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
  float half = 0.f;
  Measure(*this, worldRadius, half);
  Vector3 axis{0};
  axis[Axis(direction)] = 1.f;
  const Vector3 c = WorldCenter();
  const Vector3 along = transform()->rotation() * axis * half;
  a = c - along;
  b = c + along;
}

Bounds CapsuleCollider::bounds() const {
  Vector3 a, b;
  float r = 0.f;
  WorldSegment(a, b, r);
  const Vector3 lo = glm::min(a, b) - Vector3(r), hi = glm::max(a, b) + Vector3(r);
  Bounds out;
  out.center = (lo + hi) * 0.5f;
  out.extents = (hi - lo) * 0.5f;
  return out;
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& p) const {
  Vector3 a, b;
  float r = 0.f;
  WorldSegment(a, b, r);
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // The two ends coincide in the sphere case, and dividing by len2 would then fail, so the first
  // end is used.
  const float t = len2 > 1e-12f ? math::Clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  const Vector3 s = a + ab * t;
  const Vector3 d = p - s;
  const float len = math::Magnitude(d);
  if (len <= r) return p;
  return s + d / len * r;
}

ShapeDescription CapsuleCollider::Describe() const {
  ShapeDescription d;
  d.kind = ShapeDescription::Kind::Capsule;
  float half = 0.f;
  Measure(*this, d.radius, half);
  d.height = 2.f * (half + d.radius);
  d.direction = Axis(direction);
  d.offset = center * transform()->lossyScale();
  return d;
}

ShapeInputs CapsuleCollider::Inputs() const {
  ShapeInputs in;
  in.Put(0, center);
  in.Put(3, radius);
  in.Put(4, height);
  in.Put(5, direction);
  return in;
}

}  // namespace engine

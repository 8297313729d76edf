#pragma once
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world space, as centre and half sizes.
struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // True when the box has some size along at least one axis.
  bool HasSize() const { return extents.x != 0.f || extents.y != 0.f || extents.z != 0.f; }
};

}  // namespace engine

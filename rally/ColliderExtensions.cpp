/*
 * Picks aim points by trial: sample the top plane of the collider's bounds, keep the first sample
 * that IsPointInsideCollider accepts, and settle for the top centre when the tries run out.
 */
#include "rally/ColliderExtensions.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"

namespace math = engine::math;
using engine::Vector3;

bool ColliderExtensions::IsPointInsideCollider(engine::Collider* collider, const Vector3& point) {
  if (!collider) return false;
  return math::Distance(collider->ClosestPoint(point), point) < kInsideTolerance;
}

Vector3 ColliderExtensions::GenerateRandomTargetPosition(engine::Collider* targetArea, float edgeOffset, int maxAttempts) {
  if (!targetArea) {
    engine::Log::Warning("Target area collider is not assigned!");
    // With no collider the answer is a fixed world point, five units along Forward from the
    // origin.
    return math::Forward * 5.f;
  }
  const engine::Bounds b = targetArea->bounds();
  const Vector3 c = b.center, e = b.extents;
  if (maxAttempts >= 1) {
    const Vector3 size = b.size();
    const float smaller = std::min(size.x, size.z);
    float offset = edgeOffset;
    // A margin that would use up the shorter side shrinks to a tenth of it. With sides 1.5 and 4
    // and an offset of 1, 1.5 - 2 is negative, so the offset becomes 0.15 and x keeps a span of
    // 1.2.
    if (smaller - 2.f * offset <= 0.f) offset = kSmallZoneOffsetShare * smaller;
    for (int i = 0; i < maxAttempts; ++i) {
      // Random::Range swaps crossed bounds, so a bad offset can't make an empty range.
      const Vector3 p(engine::Random::Range(c.x - e.x + offset, c.x + e.x - offset), c.y + e.y,
                      engine::Random::Range(c.z - e.z + offset, c.z + e.z - offset));
      if (IsPointInsideCollider(targetArea, p)) return p;
    }
  }
  engine::Log::Warning(fmt::format(
      "Could not find a valid random point inside collider after {0} attempts. Using collider center.", maxAttempts));
  return {c.x, c.y + e.y, c.z};
}

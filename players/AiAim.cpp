/*
 * Lays a ring of evenly spaced points around the object and keeps one of them selected as the
 * target. BuildRing runs at start and on every update, but recomputes the points only when an
 * input differs from those of the last build. It stores local and world copies together and then
 * refreshes the selected point. The queries read the world copy and have fallback results for a
 * ring that is missing or empty.
 */
#include "players/AiAim.h"

#include <algorithm>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using engine::Vector3;

namespace {
Vector3 NormalizedOrZero(const Vector3& v) { return engine::math::Normalized(v); }
}  // namespace

// Adding count before the second modulo brings negative indices into range: with count 8, -1
// becomes 7 and 10 becomes 2. The count must not be 0, so callers test for an empty ring first.
int AiAim::Wrap(int i, int count) { return (count + (i % count)) % count; }

Vector3 AiAim::GetPoint(int i) const {
  // An index out of range gives the zero vector here, whereas GetTargetByIndex wraps it round.
  if (!points_ || !worldPoints_ || i < 0 || static_cast<size_t>(i) >= worldPoints_->size()) return Vector3(0);
  return (*worldPoints_)[static_cast<size_t>(i)];
}

int AiAim::GetClosestPointIndex(const Vector3& p) const {
  if (!worldPoints_ || worldPoints_->empty()) return -1;
  int best = 0;
  float bestDistance = engine::math::Distance((*worldPoints_)[0], p);
  for (size_t i = 1; i < worldPoints_->size(); ++i) {
    const float d = engine::math::Distance((*worldPoints_)[i], p);
    // The strict comparison keeps the lowest index when two points are equally near.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

Vector3 AiAim::GetClosestPoint(const Vector3& p) const {
  const int i = GetClosestPointIndex(p);
  return i < 0 ? Vector3(0) : (*worldPoints_)[static_cast<size_t>(i)];
}

void AiAim::SetTargetIndex(int i) {
  targetIndex = i;
  UpdateTargetPoint();
}

Vector3 AiAim::GetTargetByIndex(int i) const {
  if (!worldPoints_) {
    engine::Log::Error("WorldPoints is null!");
    return Vector3(0);
  }
  if (worldPoints_->empty()) {
    engine::Log::Error("WorldPoints array is empty!");
    return Vector3(0);
  }
  return (*worldPoints_)[static_cast<size_t>(Wrap(i, static_cast<int>(worldPoints_->size())))];
}

Vector3 AiAim::GetPlayerTargetPosition(int i) const {
  Vector3 p = GetTargetByIndex(i);
  p.y = 0.f;
  return p;
}

bool AiAim::RingInputs::operator==(const RingInputs& o) const {
  // Bits are compared, not values: a NaN equals itself this way and does not force a rebuild on
  // every update.
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  return count == o.count && use3D == o.use3D && clockwise == o.clockwise && same(planeNormal, o.planeNormal) &&
         same(origin, o.origin) && same(radius, o.radius) && same(startAngle, o.startAngle) && same(turn, o.turn);
}

void AiAim::BuildRing() {
  // A count below zero (data the editor never checked) makes an empty ring, not a negative array.
  const int count = std::max(0, numberOfPoints);
  const Vector3 origin = transform()->position();
  const engine::Quaternion turn = transform()->rotation();
  const RingInputs inputs{count, use3D, clockwise, planeNormal, origin, radius, startAngle, turn};
  if (points_ && worldPoints_ && inputs == built_) {
    // The target is still refreshed, because targetIndex is not among the compared inputs.
    UpdateTargetPoint();
    return;
  }
  built_ = inputs;
  std::vector<Vector3> local(static_cast<size_t>(count));
  std::vector<Vector3> world(static_cast<size_t>(count));
  Vector3 e1(1, 0, 0), e2(0, 1, 0);
  if (use3D) {
    e1 = NormalizedOrZero(glm::cross(planeNormal, engine::math::Up));
    // A normal parallel to Up has a zero cross product with it, so Forward supplies the first axis
    // instead. The second axis is perpendicular to both the normal and the first.
    if (e1 == Vector3(0)) e1 = NormalizedOrZero(glm::cross(planeNormal, engine::math::Forward));
    e2 = NormalizedOrZero(glm::cross(planeNormal, e1));
  }
  for (int i = 0; i < count; ++i) {
    // Four points with a start angle of 0 lie at 0, 90, 180 and 270 degrees, negated when not
    // clockwise. For an empty ring the loop body never runs, so there is no division by zero.
    float degrees = static_cast<float>(i) * 360.f / static_cast<float>(count) + startAngle;
    if (!clockwise) degrees = -degrees;
    const float theta = degrees * engine::math::Deg2Rad;
    const Vector3 p = radius * (e1 * std::cos(theta) + e2 * std::sin(theta));
    local[static_cast<size_t>(i)] = p;
    // Position and rotation are applied, but the object's scale is not.
    world[static_cast<size_t>(i)] = origin + turn * p;
  }
  points_ = std::move(local);
  worldPoints_ = std::move(world);
  UpdateTargetPoint();
}

void AiAim::UpdateTargetPoint() {
  // An empty ring leaves the previous target point and index as they were.
  if (!worldPoints_ || worldPoints_->empty()) return;
  currentTargetIndex_ = Wrap(targetIndex, static_cast<int>(worldPoints_->size()));
  targetPoint_ = (*worldPoints_)[static_cast<size_t>(currentTargetIndex_)];
}

void AiAim::Start() { BuildRing(); }

void AiAim::Update() { BuildRing(); }

void AiAim::OnValidate() {
  numberOfPoints = std::clamp(numberOfPoints, kMinPoints, kMaxPoints);
  // The negated comparison also catches NaN, which would pass a plain "less than" test.
  if (!(radius >= kMinRadius)) radius = kMinRadius;
  if (radius > kMaxRadius) radius = kMaxRadius;
  if (!(pointSize >= kMinPointSize)) pointSize = kMinPointSize;
  if (!std::isfinite(startAngle)) startAngle = 0.f;
  // A normal without a direction, or with a part that is not finite, cannot define a plane, so
  // Forward replaces it before the final normalisation.
  if (engine::math::Normalized(planeNormal) == Vector3(0) || !std::isfinite(planeNormal.x + planeNormal.y + planeNormal.z))
    planeNormal = engine::math::Forward;
  planeNormal = engine::math::Normalized(planeNormal);
}

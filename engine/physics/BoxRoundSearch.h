#pragma once
#include <BulletCollision/NarrowPhaseCollision/btConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btDiscreteCollisionDetectorInterface.h>

class btConvexShape;

namespace engine::detail {

// The closest points of a box and a sphere or capsule (either way round), reported to out exactly
// as Bullet's GJK pair detector reports them: the same steps on the same numbers, with the shapes'
// support points worked out in place instead of through Bullet's generic shape calls. When the
// shapes' inner cores meet or nearly do, Bullet hands the pair to its penetration solver; then
// nothing is reported and false comes back, and the caller runs Bullet's own detector.
bool SearchBoxAndRound(const btConvexShape* a, const btConvexShape* b,
                       const btDiscreteCollisionDetectorInterface::ClosestPointInput& input,
                       btDiscreteCollisionDetectorInterface::Result& out);

// Bullet's continuous convex cast of shape a, moved from `from` to `to`, against shape b resting at
// `at` (what its single-object sweep runs for two convex shapes): the same steps of conservative
// advancement, each closest-point search done by SearchBoxAndRound where it answers and by
// Bullet's own detector where not. Fills result's fraction, normal and hit point when it hits.
bool CastConvexAtConvex(const btConvexShape* a, const btTransform& from, const btTransform& to, const btConvexShape* b,
                        const btTransform& at, btConvexCast::CastResult& result);

}  // namespace engine::detail

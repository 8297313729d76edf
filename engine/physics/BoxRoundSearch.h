#pragma once
#include <BulletCollision/NarrowPhaseCollision/btConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btDiscreteCollisionDetectorInterface.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>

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

// A cast's first closest-point search, of the two shapes where the cast starts: it depends on
// nothing else, so a caller may keep it for a cast that starts where the last one did.
struct CastStart {
  bool known = false;
  btPointCollector first;
};

// Bullet's continuous convex cast of shape a, moved from `from` to `to`, against shape b resting at
// `at` (what its single-object sweep runs for two convex shapes): the same steps of conservative
// advancement, each closest-point search done by SearchBoxAndRound where it answers and by
// Bullet's own detector where not. discA and discB are the shapes' angular motion discs (what
// their getAngularMotionDisc gives). A known start is taken as the first search's answer; an
// unknown one is filled in when the search runs. Fills result's fraction, normal and hit point
// when it hits.
bool CastConvexAtConvex(const btConvexShape* a, const btTransform& from, const btTransform& to, const btConvexShape* b,
                        const btTransform& at, btScalar discA, btScalar discB, CastStart& start,
                        btConvexCast::CastResult& result);

// Bullet's ray cast at a convex shape (btSubsimplexConvexCast with its point shape, what its
// single-object ray test runs): the same steps on the same numbers, the simplex kept in place and
// a box's support worked out inline. The ray runs from `from` to `to` (unturned), the shape rests
// at `at`. Fills result's fraction, normal and hit point as Bullet's cast does.
bool RayAtConvex(const btTransform& from, const btTransform& to, const btConvexShape* shape, const btTransform& at,
                 btConvexCast::CastResult& result);

// What btTransformUtil::calculateVelocity gives over one time unit from t0 to t1. Between two
// unturned placements it is only the move: the turn between two identity bases is none, so Bullet
// works out a zero angle and a zero angular velocity.
void VelocityOverOne(const btTransform& t0, const btTransform& t1, btVector3& linear, btVector3& angular);

}  // namespace engine::detail

#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cstring>
#include <string>

#include "engine/physics/BoxRoundSearch.h"

namespace {

using Input = btDiscreteCollisionDetectorInterface::ClosestPointInput;

struct Report final : btDiscreteCollisionDetectorInterface::Result {
  int points = 0;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
  btScalar depth = 0;
  void setShapeIdentifiersA(int, int) override {}
  void setShapeIdentifiersB(int, int) override {}
  void addContactPoint(const btVector3& n, const btVector3& p, btScalar d) override {
    ++points;
    normal = n;
    point = p;
    depth = d;
  }
  bool SameBits(const Report& o) const {
    return points == o.points && std::memcmp(&normal, &o.normal, sizeof(btScalar) * 3) == 0 &&
           std::memcmp(&point, &o.point, sizeof(btScalar) * 3) == 0 && std::memcmp(&depth, &o.depth, sizeof depth) == 0;
  }
};

Report Bullets(const btConvexShape* a, const btConvexShape* b, const Input& input) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector detector(a, b, &simplex, &epa);
  Report r;
  detector.getClosestPoints(input, r, nullptr);
  return r;
}

Input Placed(const btTransform& a, const btTransform& b, const btConvexShape* sa, const btConvexShape* sb) {
  Input in;
  in.m_transformA = a;
  in.m_transformB = b;
  const btScalar reach = sa->getMargin() + sb->getMargin() + btScalar(0.02);
  in.m_maximumDistanceSquared = reach * reach;
  return in;
}

// A court-like slab and the shapes that touch it in play: every placement, from sunk into it to
// clear of it, over its middle, its edge and its corner, turned or not, in either order, gets the
// contact Bullet's own detector gives, to the last bit, or is left to that detector.
TEST(BoxRoundSearchTest, GivesBulletsOwnContactEverywhereAroundABox) {
  btBoxShape slab(btVector3(3.f, 0.5f, 6.7f));
  slab.setMargin(0.04f);
  btCapsuleShape capsule(0.3f, 1.2f);
  btCapsuleShapeX lying(0.3f, 1.2f);
  btSphereShape ball(0.3f);
  struct Round {
    const char* name;
    const btConvexShape* shape;
    float bottom;  // from its origin down to its lowest point when upright
  };
  const Round rounds[] = {{"capsule", &capsule, 0.9f}, {"lying capsule", &lying, 0.3f}, {"ball", &ball, 0.3f}};
  // Whole-number turns about the up axis, a slight tilt (off the plain case), and none.
  const btQuaternion turns[] = {btQuaternion::getIdentity(), btQuaternion(btVector3(0, 1, 0), 0.7f),
                                btQuaternion(btVector3(0, 1, 0), -2.9f), btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI),
                                btQuaternion(btVector3(1, 0, 0.3f).normalized(), 0.05f)};
  const btVector3 slabAt(0, -0.5f, 0);
  const float xs[] = {0.f, 0.37f, -1.25f, 2.99f, 3.2f, 3.31f};
  const float zs[] = {0.f, 0.61f, -6.69f, 6.9f};
  const float heights[] = {-0.5f, -0.2f, -0.041f, -0.01f, 0.f, 1e-3f, 0.013f, 0.05f, 0.4f};
  int searched = 0, leftToBullet = 0;
  for (const Round& round : rounds)
    for (const btQuaternion& turn : turns)
      for (float x : xs)
        for (float z : zs)
          for (float h : heights)
            for (bool boxFirst : {true, false}) {
              const btTransform box(btQuaternion::getIdentity(), slabAt);
              const btTransform body(turn, btVector3(x, round.bottom + h, z));
              const btConvexShape* a = boxFirst ? static_cast<const btConvexShape*>(&slab) : round.shape;
              const btConvexShape* b = boxFirst ? round.shape : static_cast<const btConvexShape*>(&slab);
              const Input input = Placed(boxFirst ? box : body, boxFirst ? body : box, a, b);
              Report own;
              const bool answered = engine::detail::SearchBoxAndRound(a, b, input, own);
              const Report expected = Bullets(a, b, input);
              SCOPED_TRACE(std::string(round.name) + " at " + std::to_string(x) + ", " + std::to_string(h) + ", " +
                           std::to_string(z) + (boxFirst ? " box first" : " round first"));
              if (!answered) {
                EXPECT_EQ(own.points, 0);
                ++leftToBullet;
                continue;
              }
              ++searched;
              EXPECT_TRUE(own.SameBits(expected))
                  << "depth " << own.depth << " vs " << expected.depth << ", points " << own.points << " vs "
                  << expected.points;
            }
  // Both ways are taken: the shallow and clear placements are answered here, the sunk ones left.
  EXPECT_GT(searched, 0);
  EXPECT_GT(leftToBullet, 0);
}

// A ball cast at a court-like slab and at a turned post, from above, the side, inside and beside,
// hits (or misses) exactly where Bullet's own continuous cast says, to the last bit.
TEST(BoxRoundSearchTest, BallCastsHitWhereBulletsOwnCastSays) {
  btBoxShape slab(btVector3(3.f, 0.5f, 6.7f));
  slab.setMargin(0.04f);
  btBoxShape post(btVector3(0.05f, 0.5f, 0.05f));
  post.setMargin(0.01f);
  btSphereShape ball(0.037f);
  const btTransform places[] = {btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)),
                                btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(0.3f, 0.5f, 1.1f))};
  const btConvexShape* targets[] = {&slab, &post};
  // Straight at a face, slanting past edges and corners (where the advance takes several steps),
  // grazing, starting inside, and moving away.
  const btVector3 starts[] = {{0.21f, 1.3f, 0.7f}, {0.f, 0.6f, 0.f},    {-3.5f, 0.2f, 2.f}, {0.3f, 0.52f, 0.9f},
                              {0.25f, -0.2f, 1.f}, {2.9f, 0.03f, -6.6f}, {3.4f, 0.4f, 7.1f}, {0.6f, 1.f, 1.5f}};
  const btVector3 moves[] = {{0.f, -2.f, 0.f},  {0.4f, -0.9f, 0.3f}, {3.f, 0.f, 0.f},      {0.f, 0.f, 0.5f},
                             {-0.01f, -0.02f, 0.f}, {0.f, 1.f, 0.f},  {-1.f, -0.45f, -1.f}, {-0.4f, -0.6f, -0.5f}};
  int hits = 0;
  for (int k = 0; k < 2; ++k)
    for (const btVector3& start : starts)
      for (const btVector3& move : moves) {
        const btTransform from(btQuaternion::getIdentity(), start);
        const btTransform to(btQuaternion::getIdentity(), start + move);
        btConvexCast::CastResult own, expected;
        const bool hit = engine::detail::CastConvexAtConvex(&ball, from, to, targets[k], places[k], ball.getAngularMotionDisc(),
                                                            targets[k]->getAngularMotionDisc(), own);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btContinuousConvexCollision bullets(&ball, targets[k], &simplex, &epa);
        const bool expectedHit = bullets.calcTimeOfImpact(from, to, places[k], places[k], expected);
        SCOPED_TRACE(std::to_string(k) + ": " + std::to_string(start.x()) + ", " + std::to_string(start.y()) + ", " +
                     std::to_string(start.z()) + " by " + std::to_string(move.x()) + ", " + std::to_string(move.y()) +
                     ", " + std::to_string(move.z()));
        ASSERT_EQ(hit, expectedHit);
        if (!hit) continue;
        ++hits;
        EXPECT_EQ(std::memcmp(&own.m_fraction, &expected.m_fraction, sizeof(btScalar)), 0);
        EXPECT_EQ(std::memcmp(&own.m_normal, &expected.m_normal, sizeof(btScalar) * 3), 0);
        EXPECT_EQ(std::memcmp(&own.m_hitPoint, &expected.m_hitPoint, sizeof(btScalar) * 3), 0);
      }
  EXPECT_GT(hits, 10);
}

}  // namespace

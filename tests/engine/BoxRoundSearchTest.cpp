#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btSubSimplexConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/physics/BoxRoundSearch.h"
#include "engine/physics/VoronoiSimplex.h"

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

std::string CastName(int target, const btVector3& start, const btVector3& move) {
  return std::to_string(target) + ": " + std::to_string(start.x()) + ", " + std::to_string(start.y()) + ", " +
         std::to_string(start.z()) + " by " + std::to_string(move.x()) + ", " + std::to_string(move.y()) + ", " +
         std::to_string(move.z());
}

// Both casts hit or both miss, and a hit is the same to the last bit; true for a hit.
bool SameCast(bool hit, bool expectedHit, const btConvexCast::CastResult& own, const btConvexCast::CastResult& expected) {
  EXPECT_EQ(hit, expectedHit);
  if (!hit || !expectedHit) return false;
  EXPECT_EQ(std::memcmp(&own.m_fraction, &expected.m_fraction, sizeof(btScalar)), 0);
  EXPECT_EQ(std::memcmp(&own.m_normal, &expected.m_normal, sizeof(btScalar) * 3), 0);
  EXPECT_EQ(std::memcmp(&own.m_hitPoint, &expected.m_hitPoint, sizeof(btScalar) * 3), 0);
  return true;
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
    for (const btVector3& start : starts) {
      // Every move from one start after the first takes the first search the first one made there.
      engine::detail::CastStart kept;
      for (const btVector3& move : moves) {
        const btTransform from(btQuaternion::getIdentity(), start);
        const btTransform to(btQuaternion::getIdentity(), start + move);
        btConvexCast::CastResult own, expected;
        const bool hit = engine::detail::CastConvexAtConvex(&ball, from, to, targets[k], places[k], ball.getAngularMotionDisc(),
                                                            targets[k]->getAngularMotionDisc(), kept, own);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btContinuousConvexCollision bullets(&ball, targets[k], &simplex, &epa);
        const bool expectedHit = bullets.calcTimeOfImpact(from, to, places[k], places[k], expected);
        SCOPED_TRACE(CastName(k, start, move));
        hits += SameCast(hit, expectedHit, own, expected);
      }
    }
  EXPECT_GT(hits, 10);
}

// Rays at a slab, a turned post and a lying capsule, from above, beside and inside them, straight
// and slanting: each hits where Bullet's own ray cast (its subsimplex cast with a point) says, to
// the last bit, or misses where it misses.
TEST(BoxRoundSearchTest, RaysHitWhereBulletsOwnRaySays) {
  btBoxShape slab(btVector3(3.f, 0.05f, 6.7f));
  btBoxShape post(btVector3(0.05f, 0.5f, 0.05f));
  btCapsuleShapeX lying(0.3f, 1.2f);
  slab.setMargin(0.01f);
  post.setMargin(0.01f);
  const btConvexShape* targets[] = {&slab, &post, &lying};
  const btTransform places[] = {btTransform(btQuaternion::getIdentity(), btVector3(0.f, -0.05f, 0.f)),
                                btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(0.3f, 0.5f, 1.1f)),
                                btTransform(btQuaternion(btVector3(0, 1, 0), -0.9f), btVector3(-1.f, 0.4f, -2.f))};
  const btVector3 starts[] = {{0.21f, 1.3f, 0.7f}, {0.3f, 0.5f, 1.1f}, {-3.5f, 0.2f, 2.f}, {0.f, -0.05f, 0.f},
                              {-1.f, 2.f, -2.f},   {2.9f, 0.03f, -6.6f}};
  const btVector3 moves[] = {{0.f, -3.f, 0.f}, {0.4f, -0.9f, 0.3f}, {4.f, 0.f, 0.f}, {0.f, 0.f, -5.f}, {-1.f, -0.45f, -1.f}};
  int hits = 0;
  for (int k = 0; k < 3; ++k)
    for (const btVector3& start : starts)
      for (int m = 0; m <= 5; ++m) {
        // The last one aims through the target's middle.
        const btVector3 move = m < 5 ? moves[m] : (places[k].getOrigin() - start) * btScalar(1.5);
        const btTransform from(btQuaternion::getIdentity(), start);
        const btTransform to(btQuaternion::getIdentity(), start + move);
        btConvexCast::CastResult own, expected;
        const bool hit = engine::detail::RayAtConvex(from, to, targets[k], places[k], own);
        btSphereShape point(0.f);
        point.setMargin(0.f);
        btVoronoiSimplexSolver simplex;
        btSubsimplexConvexCast bullets(&point, targets[k], &simplex);
        const bool expectedHit = bullets.calcTimeOfImpact(from, to, places[k], places[k], expected);
        SCOPED_TRACE(CastName(k, start, move));
        hits += SameCast(hit, expectedHit, own, expected);
      }
  EXPECT_GT(hits, 10);
}

// The search's simplex fed the same points as Bullet's own solver, a point at a time as the search
// feeds it: segments, triangles and tetrahedra around the origin, flat ones, repeated points and
// points on a coarse grid (exact zeros and ties), each answer compared bit for bit.
TEST(BoxRoundSearchTest, SimplexKeepsAndDropsPointsAsBulletsSolverDoes) {
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);  // [0, 1)
  };
  auto point = [&](int kind) {
    btVector3 v(next() * 2 - 1, next() * 2 - 1, next() * 2 - 1);
    if (kind == 1) v = btVector3(std::floor(v.x() * 4), std::floor(v.y() * 4), std::floor(v.z() * 4)) * btScalar(0.25);
    return v;
  };
  auto same = [](const btVector3& x, const btVector3& y) { return std::memcmp(&x, &y, sizeof(btScalar) * 3) == 0; };
  int fourPoint = 0, flat = 0;
  for (int run = 0; run < 20000; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const int kind = run % 3;  // 0 anywhere, 1 on a grid, 2 a fourth point near the first three's plane
    engine::detail::VoronoiSimplex own;
    btVoronoiSimplexSolver bullets;
    own.Reset();
    bullets.reset();
    btVector3 first[3];
    for (int step = 0; step < 6; ++step) {
      btVector3 w = point(kind == 1 ? 1 : 0);
      if (step < 3) first[step] = w;
      if (kind == 2 && step == 3) {
        const btVector3 n = (first[1] - first[0]).cross(first[2] - first[0]);
        w -= n * (btScalar(0.99999) * (w - first[0]).dot(n) / n.length2());
      }
      if (step == 4 && run % 5 == 0) w = first[0];  // a point met again
      const btVector3 q = point(0);
      const btVector3 p = w + q;
      ASSERT_EQ(own.Holds(w), bullets.inSimplex(w));
      own.Add(w, p, q);
      bullets.addVertex(w, p, q);
      if (bullets.numVertices() == 4) {
        ++fourPoint;
        const btVector3* v = bullets.m_simplexVectorW;
        const btScalar d = (v[3] - v[0]).dot((v[1] - v[0]).cross(v[2] - v[0]));
        flat += d * d < btScalar(1e-3);
      }
      btVector3 a, b;
      const bool ownValid = own.Closest(a);
      ASSERT_EQ(ownValid, bullets.closest(b));
      ASSERT_TRUE(same(a, b));
      ASSERT_EQ(own.Full(), bullets.fullSimplex());
      if (!ownValid || own.Full()) break;
    }
    btVector3 a1, b1, a2, b2;
    own.Points(a1, b1);
    bullets.compute_points(a2, b2);
    ASSERT_TRUE(same(a1, a2));
    ASSERT_TRUE(same(b1, b2));
  }
  EXPECT_GT(fourPoint, 500);
  EXPECT_GT(flat, 50);
}

}  // namespace

#include "engine/physics/BoxRoundSearch.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/physics/VoronoiSimplex.h"

// Bullet's threshold below which a near-touching pair goes to its penetration solver.
extern btScalar gGjkEpaPenetrationTolerance;

namespace engine::detail {

namespace {
// Every number below is worked out with the same operations, in the same order and precision, as
// in Bullet's detector (float throughout, double where it uses double): the pair's contact point
// has to come out the same to the last bit, or seeded matches would play differently.

constexpr btScalar kRelativeError2 = btScalar(1.0e-6);
constexpr int kMostIterations = 1000;

bool NearZero(btScalar x) { return btFuzzyZero(x); }

// Bullet's closeness test: equal within its epsilon, absolute for small and relative for large
// numbers.
bool Close(btScalar x, btScalar y) {
  const btScalar gap = btFabs(x - y);
  if (btFabs(gap) < SIMD_EPSILON) return true;
  const btScalar ax = btFabs(x);
  const btScalar ay = btFabs(y);
  if (ay > ax) return gap < SIMD_EPSILON * ay;
  return gap < SIMD_EPSILON * ax;
}

bool Close(const btVector3& u, const btVector3& v) {
  return Close(u.x(), v.x()) && Close(u.y(), v.y()) && Close(u.z(), v.z());
}

int Sign(btScalar x) {
  if (NearZero(x)) return 0;
  return x < btScalar(0) ? -1 : 1;
}

btVector3 Cross(const btVector3& a, const btVector3& b) {
  btVector3 d;
  d.m_floats[0] = (a.m_floats[1] * b.m_floats[2]) - (a.m_floats[2] * b.m_floats[1]);
  d.m_floats[1] = (a.m_floats[2] * b.m_floats[0]) - (a.m_floats[0] * b.m_floats[2]);
  d.m_floats[2] = (a.m_floats[0] * b.m_floats[1]) - (a.m_floats[1] * b.m_floats[0]);
  return d;
}

// (a x b) x c
btVector3 TripleCross(const btVector3& a, const btVector3& b, const btVector3& c) { return Cross(Cross(a, b), c); }

btVector3 Scaled(btVector3 v, btScalar k) {
  v.m_floats[0] *= k;
  v.m_floats[1] *= k;
  v.m_floats[2] *= k;
  return v;
}

btVector3 Plus(btVector3 v, const btVector3& w) {
  v.m_floats[0] += w.m_floats[0];
  v.m_floats[1] += w.m_floats[1];
  v.m_floats[2] += w.m_floats[2];
  return v;
}

btScalar Distance2(const btVector3& a, const btVector3& b) {
  const btVector3 ab = a - b;
  return ab.dot(ab);
}

// Squared distance from p to the segment x0-b; with a witness, the nearest point is found first
// and the distance measured from it (which rounds differently from the shortcut without one).
btScalar PointSegmentDistance2(const btVector3& p, const btVector3& x0, const btVector3& b, bool witness) {
  btVector3 d = b - x0;
  const btVector3 a = x0 - p;
  btScalar t = -btScalar(1.) * a.dot(d);
  t /= d.dot(d);
  if (t < btScalar(0) || NearZero(t)) return Distance2(x0, p);
  if (t > btScalar(1) || Close(t, btScalar(1))) return Distance2(b, p);
  if (witness) {
    const btVector3 w = Plus(Scaled(d, t), x0);
    return Distance2(w, p);
  }
  d = Plus(Scaled(d, t), a);
  return d.dot(d);
}

// Squared distance from p to the triangle x0, b, c (in double where Bullet works in double).
btScalar PointTriangleDistance2(const btVector3& p, const btVector3& x0, const btVector3& b, const btVector3& c) {
  const btVector3 d1 = b - x0;
  const btVector3 d2 = c - x0;
  const btVector3 a = x0 - p;
  const double u = a.dot(a);
  const double v = d1.dot(d1);
  const double w = d2.dot(d2);
  const double pp = a.dot(d1);
  const double q = a.dot(d2);
  const double r = d1.dot(d2);
  const double s = (q * r - w * pp) / (w * v - r * r);
  const double t = (-s * r - q) / w;
  double dist;
  if ((NearZero(static_cast<btScalar>(s)) || s > btScalar(0)) &&
      (Close(static_cast<btScalar>(s), btScalar(1)) || s < btScalar(1)) &&
      (NearZero(static_cast<btScalar>(t)) || t > btScalar(0)) &&
      (Close(static_cast<btScalar>(t), btScalar(1)) || t < btScalar(1)) &&
      (Close(static_cast<btScalar>(t + s), btScalar(1)) || t + s < btScalar(1))) {
    dist = s * s * v;
    dist += t * t * w;
    dist += btScalar(2.) * s * t * r;
    dist += btScalar(2.) * s * pp;
    dist += btScalar(2.) * t * q;
    dist += u;
  } else {
    dist = PointSegmentDistance2(p, x0, b, false);
    double other = PointSegmentDistance2(p, x0, c, true);
    if (other < dist) dist = other;
    other = PointSegmentDistance2(p, b, c, true);
    if (other < dist) dist = other;
  }
  return static_cast<btScalar>(dist);
}

// The end of both tests below, from the point's and the corners' bounds: an infinity or NaN
// anywhere (or a sum too large) leaves it to the full test; a gap between the point and the
// corners' box past the size's tolerance, or a trustworthy plane the point lies far enough from,
// is surely apart. `offset(n)` is the point's offset from the plane along the normal n.
template <class Offset>
inline bool ApartByGapOrPlane(btScalar sum, btScalar scale, btScalar gap2, const btVector3& x0, const btVector3& b,
                              const btVector3& c, const Offset& offset) {
  if (!std::isfinite(sum) || !(scale < btScalar(1e15))) return false;
  const btScalar scale2 = scale * scale;
  const btScalar need = btScalar(1e-4) * scale2 + btScalar(1e-6);
  if (gap2 >= need) return true;
  const btVector3 n = Cross(b - x0, c - x0);
  const btScalar n2 = n.length2();
  if (!(n2 >= btScalar(1e-4) * scale2 * scale2)) return false;
  const btScalar d = offset(n);
  return d * d >= need * n2;
}

// Whether p is so far from the triangle x0, b, c that the squared distance worked out above cannot
// come out near zero, told from two cheap lower bounds of the distance: to the triangle's bounding
// box, and (for a triangle that is not thin) to its plane. Far enough means the bound's square is
// at least 1e-4 of the largest squared coordinate, plus 1e-6. The rounding of the bounds and of
// the full computation (float dot products of vectors up to 2*sqrt(3) times that coordinate, summed
// with coefficients (s + t + 1)^2 <= 4 in the triangle's inside, or float distances to points on
// its edges) stays below a tenth of that, so the full result would be at least 7e-5 of the squared
// coordinate plus 6e-7, far above the 1.2e-7 it is tested against.
bool SurelyApart(const btVector3& p, const btVector3& x0, const btVector3& b, const btVector3& c) {
  btScalar scale = 0, gap2 = 0, sum = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar v = p[i], r = x0[i], s = b[i], t = c[i];
    sum += v + r + s + t;
    btScalar lo = r < s ? r : s, hi = r < s ? s : r;
    lo = t < lo ? t : lo;
    hi = t > hi ? t : hi;
    const btScalar g = lo > v ? lo - v : (v > hi ? v - hi : btScalar(0));
    gap2 += g * g;
    const btScalar big = std::max(btFabs(v), std::max(btFabs(lo), btFabs(hi)));
    scale = std::max(scale, big);
  }
  return ApartByGapOrPlane(sum, scale, gap2, x0, b, c, [&](const btVector3& n) { return n.dot(p - x0); });
}

// SurelyApart for the origin, the first pass's point: the same bounds with the point's coordinates
// (zeros) left out, which changes none of them. A zero added to a coordinate or taken from it gives
// the coordinate or its negation exactly (only a zero's sign may differ, which neither the
// finiteness test nor a square sees), the largest magnitude is the same (the original's zero only
// wins where the rest is a NaN, which the finiteness test turns away first), and the distance to the
// plane is the negated dot product with the first corner.
bool SurelyApartFromOrigin(const btVector3& x0, const btVector3& b, const btVector3& c) {
  btScalar scale = 0, gap2 = 0, sum = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar r = x0[i], s = b[i], t = c[i];
    sum += r + s + t;
    btScalar lo = r < s ? r : s, hi = r < s ? s : r;
    lo = t < lo ? t : lo;
    hi = t > hi ? t : hi;
    const btScalar g = lo > btScalar(0) ? lo : (hi < btScalar(0) ? -hi : btScalar(0));
    gap2 += g * g;
    scale = std::max(scale, std::max(btFabs(lo), btFabs(hi)));
  }
  return ApartByGapOrPlane(sum, scale, gap2, x0, b, c, [&](const btVector3& n) { return n.dot(x0); });
}

// Whether p lies on the triangle as Bullet's test tells it (its squared distance near zero).
bool OnTriangle(const btVector3& p, const btVector3& x0, const btVector3& b, const btVector3& c) {
  return !SurelyApart(p, x0, b, c) && NearZero(PointTriangleDistance2(p, x0, b, c));
}

// The first pass's simplex: its points in the Minkowski difference, the last added at size-1,
// with bounds of every point it has held: the largest magnitude of any coordinate and the highest
// y. While all of them lie below the origin by enough, SurelyApartFromOrigin is true for any three
// of them without being asked (see Apart).
struct Simplex {
  btVector3 p[4];
  int size = 0;
  btScalar most = 0;
  btScalar top = -BT_LARGE_FLOAT;
  bool finite = true;

  void Add(const btVector3& v) {
    p[size++] = v;
    finite = finite && std::isfinite(v.x() + v.y() + v.z());
    most = std::max(most, std::max(btFabs(v.x()), std::max(btFabs(v.y()), btFabs(v.z()))));
    top = std::max(top, v.y());
  }

  // For three of the points held: each coordinate's magnitude is at most `most`, so the largest one
  // SurelyApartFromOrigin finds (its scale) is too, the size test it starts with passes (its sum of
  // nine coordinates stays finite below 1e15) and the tolerance it works out from the scale (the
  // same float steps, each rounding the larger number no lower) is at most the one worked out here
  // from `most`. Their y coordinates are all at most `top`, below zero, so the gap it finds along y
  // is at least -top; the float square of that is at least top's, and the other two axes only add
  // to the gap's square. A gap's square at least the tolerance makes it answer true.
  bool Apart() const {
    if (!finite || !(most < btScalar(1e15)) || !(top < btScalar(0))) return false;
    const btScalar most2 = most * most;
    const btScalar need = btScalar(1e-4) * most2 + btScalar(1e-6);
    return top * top >= need;
  }
};

const btVector3 kOrigin(0, 0, 0);

// OnTriangle for the origin, for three points the simplex holds.
bool OriginOnTriangle(const Simplex& s, const btVector3& x0, const btVector3& b, const btVector3& c) {
  if (s.Apart()) return false;
  return !SurelyApartFromOrigin(x0, b, c) && NearZero(PointTriangleDistance2(kOrigin, x0, b, c));
}

bool Onward(btScalar dot) { return NearZero(dot) || dot > btScalar(0); }

// 1: the origin is on the simplex (the shapes' cores meet), -1: they cannot, 0: go on along dir.
int Segment(Simplex& s, btVector3& dir) {
  const btVector3 A = s.p[s.size - 1];
  const btVector3 B = s.p[0];
  const btVector3 AB = B - A;
  const btVector3 AO = Scaled(A, -btScalar(1));
  const btScalar dot = AB.dot(AO);
  const btVector3 tmp = Cross(AB, AO);
  if (NearZero(tmp.dot(tmp)) && dot > btScalar(0)) return 1;
  if (NearZero(dot) || dot < btScalar(0)) {
    s.p[0] = A;
    s.size = 1;
    dir = AO;
  } else {
    dir = TripleCross(AB, AO, AB);
  }
  return 0;
}

int Triangle(Simplex& s, btVector3& dir) {
  const btVector3 A = s.p[s.size - 1];
  const btVector3 B = s.p[1];
  const btVector3 C = s.p[0];
  if (OriginOnTriangle(s, A, B, C)) return 1;
  if (Close(A, B) || Close(A, C)) return -1;
  const btVector3 AO = Scaled(A, -btScalar(1));
  const btVector3 AB = B - A;
  const btVector3 AC = C - A;
  const btVector3 ABC = Cross(AB, AC);
  const auto toEdge = [&](const btVector3& edge, const btVector3& far) {
    s.p[0] = far;
    s.p[1] = A;
    s.size = 2;
    dir = TripleCross(edge, AO, edge);
  };
  const auto toA = [&] {
    s.p[0] = A;
    s.size = 1;
    dir = AO;
  };
  if (Onward(Cross(ABC, AC).dot(AO))) {
    if (Onward(AC.dot(AO))) {
      toEdge(AC, C);
    } else if (Onward(AB.dot(AO))) {
      toEdge(AB, B);
    } else {
      toA();
    }
  } else if (Onward(Cross(AB, ABC).dot(AO))) {
    if (Onward(AB.dot(AO))) toEdge(AB, B);
    else toA();
  } else if (Onward(ABC.dot(AO))) {
    dir = ABC;
  } else {
    s.p[0] = B;
    s.p[1] = C;
    dir = Scaled(ABC, -btScalar(1));
  }
  return 0;
}

int Tetrahedron(Simplex& s, btVector3& dir) {
  const btVector3 A = s.p[3];
  const btVector3 B = s.p[2];
  const btVector3 C = s.p[1];
  const btVector3 D = s.p[0];
  if (OnTriangle(A, B, C, D)) return -1;
  if (OriginOnTriangle(s, A, B, C)) return 1;
  if (OriginOnTriangle(s, A, C, D)) return 1;
  if (OriginOnTriangle(s, A, B, D)) return 1;
  if (OriginOnTriangle(s, B, C, D)) return 1;
  const btVector3 AO = Scaled(A, -btScalar(1));
  const btVector3 AB = B - A;
  const btVector3 AC = C - A;
  const btVector3 AD = D - A;
  const btVector3 ABC = Cross(AB, AC);
  const btVector3 ACD = Cross(AC, AD);
  const btVector3 ADB = Cross(AD, AB);
  const int bSide = Sign(ACD.dot(AB));
  const int cSide = Sign(ADB.dot(AC));
  const int dSide = Sign(ABC.dot(AD));
  const bool bO = Sign(ACD.dot(AO)) == bSide;
  const bool cO = Sign(ADB.dot(AO)) == cSide;
  const bool dO = Sign(ABC.dot(AO)) == dSide;
  if (bO && cO && dO) return 1;
  if (!bO) {
    s.p[2] = A;
  } else if (!cO) {
    s.p[1] = D;
    s.p[0] = B;
    s.p[2] = A;
  } else {
    s.p[0] = C;
    s.p[1] = B;
    s.p[2] = A;
  }
  s.size = 3;
  return Triangle(s, dir);
}

// A shape's inner core (the shape without its margin), as Bullet's support query sees it.
struct Core {
  enum class Kind { Point, Box, Segment } kind = Kind::Point;
  btVector3 half{0, 0, 0};
  btScalar halfHeight = 0;
  int up = 1;

  static bool Of(const btConvexShape* shape, Core& core) {
    switch (shape->getShapeType()) {
      case SPHERE_SHAPE_PROXYTYPE:
        core.kind = Kind::Point;
        return true;
      case BOX_SHAPE_PROXYTYPE:
        core.kind = Kind::Box;
        core.half = static_cast<const btBoxShape*>(shape)->getImplicitShapeDimensions();
        return true;
      case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        core.kind = Kind::Segment;
        core.halfHeight = capsule->getHalfHeight();
        core.up = capsule->getUpAxis();
        return true;
      }
      default:
        return false;
    }
  }

  // The core's farthest point along dir, in its own space.
  btVector3 Support(const btVector3& dir) const {
    switch (kind) {
      case Kind::Point:
        return btVector3(0, 0, 0);
      case Kind::Box:
        return btVector3(btFsels(dir.x(), half.x(), -half.x()), btFsels(dir.y(), half.y(), -half.y()),
                         btFsels(dir.z(), half.z(), -half.z()));
      case Kind::Segment: {
        btVector3 v = dir;
        const btScalar lenSqr = v.length2();
        if (lenSqr < SIMD_EPSILON * SIMD_EPSILON) {
          v.setValue(1, 0, 0);
        } else {
          const btScalar rlen = btScalar(1.) / btSqrt(lenSqr);
          v *= rlen;
        }
        btVector3 best(0, 0, 0);
        btScalar most = btScalar(-BT_LARGE_FLOAT);
        btVector3 end(0, 0, 0);
        end[up] = halfHeight;
        btScalar dot = v.dot(end);
        if (dot > most) {
          most = dot;
          best = end;
        }
        end = btVector3(0, 0, 0);
        end[up] = -halfHeight;
        dot = v.dot(end);
        if (dot > most) {
          most = dot;
          best = end;
        }
        return best;
      }
    }
    return btVector3(0, 0, 0);
  }
};

struct Pair {
  Core a, b;
  btTransform ta, tb;  // placements moved by the pair's mid-point
  // Support points worked out in a few operations (see PlainSupport): an unturned box against a
  // capsule standing up and turned only about its own axis (a player on the court), or an
  // unturned box and a sphere either way round (the ball's queries).
  enum class Plain { No, BoxCapsule, BoxSphere, SphereBox } plain = Plain::No;

  static bool Unturned(const btTransform& t) { return t.getBasis() == btMatrix3x3::getIdentity(); }
  static bool Finite(const btVector3& v) { return std::isfinite(v.x() + v.y() + v.z()); }
  static bool NoZero(const btVector3& v) { return v.x() != 0 && v.y() != 0 && v.z() != 0; }

  void Prepare() {
    plain = Plain::No;
    if (!Finite(ta.getOrigin()) || !Finite(tb.getOrigin())) return;
    if (a.kind == Core::Kind::Box && b.kind == Core::Kind::Segment) {
      if (b.up != 1 || !(b.halfHeight >= btScalar(1e-6) && b.halfHeight <= btScalar(1e6))) return;
      if (!Unturned(ta)) return;
      const btMatrix3x3& r = tb.getBasis();
      if (!(r[1] == btVector3(0, 1, 0) && r[0][1] == 0 && r[2][1] == 0)) return;
      for (int row : {0, 2}) {
        const btScalar n = r[row].length2();
        if (!(n >= btScalar(0.999) && n <= btScalar(1.001))) return;
      }
      const btVector3& o = tb.getOrigin();
      if (o.x() != 0 && o.z() != 0) plain = Plain::BoxCapsule;
    } else if (a.kind == Core::Kind::Box && b.kind == Core::Kind::Point) {
      if (Unturned(ta) && NoZero(tb.getOrigin())) plain = Plain::BoxSphere;
    } else if (a.kind == Core::Kind::Point && b.kind == Core::Kind::Box) {
      if (Unturned(tb) && NoZero(ta.getOrigin())) plain = Plain::SphereBox;
    }
  }

  // The Minkowski difference's support point along dir, and the two shapes' points making it.
  [[gnu::always_inline]] btVector3 Support(const btVector3& dir, btVector3& onA, btVector3& onB) const {
    if (!(plain != Plain::No && PlainSupport(dir, onA, onB))) GeneralSupport(dir, onA, onB);
    return onA - onB;
  }

  [[gnu::noinline]] void GeneralSupport(const btVector3& dir, btVector3& onA, btVector3& onB) const {
    const btVector3 inA = dir * ta.getBasis();
    const btVector3 inB = (-dir) * tb.getBasis();
    onA = ta(a.Support(inA));
    onB = tb(b.Support(inB));
  }

  // The corner of an unturned box along d, placed: d turned by the identity is d itself but for
  // the sign of a zero, which the support's >= 0 test per axis does not see, and adding the
  // origin to a corner coordinate (never zero) gives what the identity's turn and the origin give.
  static btVector3 Corner(const btVector3& half, const btVector3& o, btScalar x, btScalar y, btScalar z) {
    return btVector3(btFsels(x, half.x(), -half.x()) + o.x(), btFsels(y, half.y(), -half.y()) + o.y(),
                     btFsels(z, half.z(), -half.z()) + o.z());
  }

  // For a finite direction only (an infinity or NaN in any component spreads to every component of
  // the turned direction). A sphere's core is its centre: its placed support is the origin, exactly
  // when no origin coordinate is zero (a zero's sign could differ from the turn's sum). The
  // capsule's support is the end on the side its turned direction points along its axis: that
  // component is -dir.y (the axis row is (0, 1, 0)), and while it is not tiny against the
  // direction's length, the scaled product Bullet compares cannot round to zero, so its sign
  // alone decides; its end placed is its height plus the origin's, and the origin's own across
  // (neither is zero there). Anything else goes the general way.
  [[gnu::always_inline]] bool PlainSupport(const btVector3& dir, btVector3& onA, btVector3& onB) const {
    const btScalar x = dir.x(), y = dir.y(), z = dir.z();
    const btScalar len2 = x * x + y * y + z * z;
    if (!(len2 <= btScalar(1e30))) return false;  // also NaN
    switch (plain) {
      case Plain::BoxCapsule: {
        // With dir.y a zero the turned component is a zero too, both ends' products are zeros, and
        // neither beats the other: the first end (up) stays, as it does in Bullet.
        if (y != 0 && !(len2 >= btScalar(2) * SIMD_EPSILON * SIMD_EPSILON && y * y >= len2 * btScalar(1e-20)))
          return false;
        onA = Corner(a.half, ta.getOrigin(), x, y, z);
        const btVector3& ob = tb.getOrigin();
        const btScalar end = y > 0 ? -b.halfHeight : b.halfHeight;
        onB = btVector3(ob.x(), end + ob.y(), ob.z());
        return true;
      }
      case Plain::BoxSphere:
        onA = Corner(a.half, ta.getOrigin(), x, y, z);
        onB = tb.getOrigin();
        return true;
      case Plain::SphereBox:
        // The box sees -dir: its test per axis passes where dir's component is not positive.
        onA = ta.getOrigin();
        onB = Corner(b.half, tb.getOrigin(), -x, -y, -z);
        return true;
      case Plain::No:
        break;
    }
    return false;
  }
};

// The first pass: whether the cores meet (Bullet then always asks its penetration solver).
bool CoresMeet(const Pair& pair) {
  Simplex s;
  btVector3 onA, onB;
  btVector3 dir(1, 0, 0);
  btVector3 last = pair.Support(dir, onA, onB);
  s.Add(last);
  dir = -last;
  for (int i = 0; i < kMostIterations; ++i) {
    last = pair.Support(dir, onA, onB);
    if (last.dot(dir) < 0) return false;
    s.Add(last);
    const int res = s.size == 2 ? Segment(s, dir) : s.size == 3 ? Triangle(s, dir) : Tetrahedron(s, dir);
    if (res == 1) return true;
    if (res == -1) return false;
    if (dir.length2() < SIMD_EPSILON) return false;
    if (dir.fuzzyZero()) return false;
  }
  return false;
}
}  // namespace

bool SearchBoxAndRound(const btConvexShape* shapeA, const btConvexShape* shapeB,
                       const btDiscreteCollisionDetectorInterface::ClosestPointInput& input,
                       btDiscreteCollisionDetectorInterface::Result& out) {
  Pair pair;
  if (!Core::Of(shapeA, pair.a) || !Core::Of(shapeB, pair.b)) return false;
  pair.ta = input.m_transformA;
  pair.tb = input.m_transformB;
  const btVector3 offset = (pair.ta.getOrigin() + pair.tb.getOrigin()) * btScalar(0.5);
  pair.ta.getOrigin() -= offset;
  pair.tb.getOrigin() -= offset;
  pair.Prepare();
  const btScalar marginA = shapeA->getMargin();
  const btScalar marginB = shapeB->getMargin();
  const btScalar margin = marginA + marginB;

  if (CoresMeet(pair)) return false;

  // The second pass: Bullet's simplex solver, walked the way its detector walks it.
  VoronoiSimplex simplex;
  simplex.Reset();
  btVector3 axis(0, 1, 0);
  btScalar squaredDistance = BT_LARGE_FLOAT;
  bool degenerate = false;
  int iterations = 0;
  for (;;) {
    btVector3 pWorld, qWorld;
    const btVector3 w = pair.Support(-axis, pWorld, qWorld);
    const btScalar delta = axis.dot(w);
    if (delta > btScalar(0.0) && delta * delta > squaredDistance * input.m_maximumDistanceSquared) {
      degenerate = true;
      break;
    }
    if (simplex.Holds(w)) {
      degenerate = true;
      break;
    }
    const btScalar f0 = squaredDistance - delta;
    const btScalar f1 = squaredDistance * kRelativeError2;
    if (f0 <= f1) {
      degenerate = true;
      break;
    }
    simplex.Add(w, pWorld, qWorld);
    btVector3 next;
    if (!simplex.Closest(next)) {
      degenerate = true;
      break;
    }
    if (next.length2() < kRelativeError2) {
      axis = next;
      degenerate = true;
      break;
    }
    const btScalar previous = squaredDistance;
    squaredDistance = next.length2();
    if (previous - squaredDistance <= SIMD_EPSILON * previous) {
      degenerate = true;
      break;
    }
    axis = next;
    // Running out of iterations or filling the simplex leaves no valid answer: the penetration
    // solver's case.
    if (iterations++ > kMostIterations) return false;
    if (simplex.Full()) return false;
  }

  btVector3 pointOnA, pointOnB;
  simplex.Points(pointOnA, pointOnB);
  btVector3 normal = axis;
  const btScalar lenSqr = axis.length2();
  if (!(lenSqr > SIMD_EPSILON * SIMD_EPSILON)) return false;
  const btScalar rlen = btScalar(1.) / btSqrt(lenSqr);
  normal *= rlen;
  const btScalar s = btSqrt(squaredDistance);
  pointOnA -= axis * (marginA / s);
  pointOnB += axis * (marginB / s);
  btScalar distance = (btScalar(1.) / rlen) - margin;
  const btVector3 searched = normal;
  if (degenerate && (distance + margin) < gGjkEpaPenetrationTolerance) return false;

  if (!((distance < 0) || (distance * distance < input.m_maximumDistanceSquared))) return true;

  // Bullet checks the normal's direction against the support distances both ways round.
  btVector3 onA, onB;
  const btScalar d2 = searched.dot(pair.Support(-searched, onA, onB)) - margin;
  const btScalar d1 = (-normal).dot(pair.Support(normal, onA, onB)) - margin;
  const btScalar d0 = normal.dot(pair.Support(-normal, onA, onB)) - margin;
  if (d1 > d0) normal *= -1;
  if (searched.length2()) {
    if (d2 > d0 && d2 > d1 && d2 > distance) {
      normal = searched;
      distance = d2;
    }
  }
  out.addContactPoint(normal, pointOnB + offset, distance);
  return true;
}

namespace {
// One closest-point search of the cast: Bullet's with its default reach, into a collector that
// keeps the point it reports.
void ClosestPoints(const btConvexShape* a, const btConvexShape* b, const btTransform& ta, const btTransform& tb,
                   btPointCollector& points) {
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = ta;
  input.m_transformB = tb;
  if (SearchBoxAndRound(a, b, input, points)) return;
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver penetration;
  simplex.reset();
  btGjkPairDetector gjk(a, b, a->getShapeType(), b->getShapeType(), a->getMargin(), b->getMargin(), &simplex,
                        &penetration);
  gjk.getClosestPoints(input, points, nullptr);
}

constexpr int kMostCastSteps = 64;
}  // namespace

namespace {
// The support of Bullet's ray point: a sphere of radius and margin zero (its support is the centre
// plus the margin along the normalised direction).
btVector3 PointSupport(const btVector3& dir) {
  btVector3 support(btScalar(0.), btScalar(0.), btScalar(0.));
  btVector3 n = dir;
  if (n.length2() < (SIMD_EPSILON * SIMD_EPSILON)) n.setValue(btScalar(-1.), btScalar(-1.), btScalar(-1.));
  n.normalize();
  support += btScalar(0.) * n;
  return support;
}

btVector3 ShapeSupport(const btConvexShape* shape, const btVector3& dir) {
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
    return static_cast<const btBoxShape*>(shape)->btBoxShape::localGetSupportingVertex(dir);
  return shape->localGetSupportingVertex(dir);
}
}  // namespace

bool RayAtConvex(const btTransform& fromA, const btTransform& toA, const btConvexShape* shape, const btTransform& at,
                 btConvexCast::CastResult& result) {
  VoronoiSimplex simplex;
  simplex.Reset();
  const btTransform& fromB = at;
  const btTransform& toB = at;
  const btVector3 linVelA = toA.getOrigin() - fromA.getOrigin();
  const btVector3 linVelB = toB.getOrigin() - fromB.getOrigin();
  btScalar lambda = btScalar(0.);
  btTransform movedA = fromA;
  btTransform movedB = fromB;
  const btVector3 r = (linVelA - linVelB);
  btVector3 v;
  btVector3 supVertexA = fromA(PointSupport(-r * fromA.getBasis()));
  btVector3 supVertexB = fromB(ShapeSupport(shape, r * fromB.getBasis()));
  v = supVertexA - supVertexB;
  int maxIter = result.m_subSimplexCastMaxIterations;
  btVector3 n;
  n.setValue(btScalar(0.), btScalar(0.), btScalar(0.));
  btScalar dist2 = v.length2();
  btVector3 w;
  while ((dist2 > result.m_subSimplexCastEpsilon) && maxIter--) {
    supVertexA = movedA(PointSupport(-v * movedA.getBasis()));
    supVertexB = movedB(ShapeSupport(shape, v * movedB.getBasis()));
    w = supVertexA - supVertexB;
    const btScalar VdotW = v.dot(w);
    if (lambda > btScalar(1.0)) return false;
    if (VdotW > btScalar(0.)) {
      const btScalar VdotR = v.dot(r);
      if (VdotR >= -(SIMD_EPSILON * SIMD_EPSILON)) return false;
      lambda = lambda - VdotW / VdotR;
      movedA.getOrigin().setInterpolate3(fromA.getOrigin(), toA.getOrigin(), lambda);
      movedB.getOrigin().setInterpolate3(fromB.getOrigin(), toB.getOrigin(), lambda);
      w = supVertexA - supVertexB;
      n = v;
    }
    if (!simplex.Holds(w)) simplex.Add(w, supVertexA, supVertexB);
    if (simplex.Closest(v)) {
      dist2 = v.length2();
    } else {
      dist2 = btScalar(0.);
    }
  }
  result.m_fraction = lambda;
  if (n.length2() >= (SIMD_EPSILON * SIMD_EPSILON))
    result.m_normal = n.normalized();
  else
    result.m_normal = btVector3(btScalar(0.0), btScalar(0.0), btScalar(0.0));
  if (result.m_normal.dot(r) >= -result.m_allowedPenetration) return false;
  btVector3 hitA, hitB;
  simplex.Points(hitA, hitB);
  result.m_hitPoint = hitB;
  return true;
}

void VelocityOverOne(const btTransform& t0, const btTransform& t1, btVector3& linear, btVector3& angular) {
  if (!(Pair::Unturned(t0) && Pair::Unturned(t1))) {
    btTransformUtil::calculateVelocity(t0, t1, btScalar(1.), linear, angular);
    return;
  }
  linear = (t1.getOrigin() - t0.getOrigin()) / btScalar(1.);
  angular.setValue(0, 0, 0);
}

bool CastConvexAtConvex(const btConvexShape* a, const btTransform& from, const btTransform& to, const btConvexShape* b,
                        const btTransform& at, btScalar discA, btScalar discB, CastStart& start,
                        btConvexCast::CastResult& result) {
  btVector3 linVelA, angVelA, linVelB, angVelB;
  VelocityOverOne(from, to, linVelA, angVelA);
  VelocityOverOne(at, at, linVelB, angVelB);
  const btScalar boundingRadiusA = discA;
  const btScalar boundingRadiusB = discB;
  const btScalar maxAngularProjectedVelocity = angVelA.length() * boundingRadiusA + angVelB.length() * boundingRadiusB;
  const btVector3 relLinVel = (linVelB - linVelA);
  const btScalar relLinVelocLength = (linVelB - linVelA).length();
  if ((relLinVelocLength + maxAngularProjectedVelocity) == 0.f) return false;

  btScalar lambda = btScalar(0.);
  btScalar lastLambda = lambda;
  int steps = 0;
  // Closer than this counts as the hit.
  const btScalar radius = 0.001f;

  if (!start.known) {
    start.first = btPointCollector();
    ClosestPoints(a, b, from, at, start.first);
    start.known = true;
  }
  const btPointCollector& first = start.first;
  if (!first.m_hasResult) return false;
  btScalar dist = first.m_distance + result.m_allowedPenetration;
  btVector3 n = first.m_normalOnBInWorld;
  btVector3 c = first.m_pointInWorld;
  btScalar projectedLinearVelocity = relLinVel.dot(n);
  if ((projectedLinearVelocity + maxAngularProjectedVelocity) <= SIMD_EPSILON) return false;
  while (dist > radius) {
    projectedLinearVelocity = relLinVel.dot(n);
    // Moving away from the contact normal, or only sinking in slightly: no time of impact.
    if ((projectedLinearVelocity + maxAngularProjectedVelocity) <= SIMD_EPSILON) return false;
    const btScalar dLambda = dist / (projectedLinearVelocity + maxAngularProjectedVelocity);
    lambda += dLambda;
    if (lambda > btScalar(1.) || lambda < btScalar(0.)) return false;
    if (lambda <= lastLambda) return false;
    lastLambda = lambda;
    btTransform movedA, movedB;
    btTransformUtil::integrateTransform(from, linVelA, angVelA, lambda, movedA);
    btTransformUtil::integrateTransform(at, linVelB, angVelB, lambda, movedB);
    btPointCollector points;
    ClosestPoints(a, b, movedA, movedB, points);
    if (!points.m_hasResult) return false;
    dist = points.m_distance + result.m_allowedPenetration;
    c = points.m_pointInWorld;
    n = points.m_normalOnBInWorld;
    if (++steps > kMostCastSteps) return false;
  }
  result.m_fraction = lambda;
  result.m_normal = n;
  result.m_hitPoint = c;
  return true;
}

}  // namespace engine::detail

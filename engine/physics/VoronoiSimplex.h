#pragma once
#include <LinearMath/btVector3.h>

#include <cfloat>

namespace engine::detail {

// The simplex of the in-place closest-point search: Bullet's Voronoi simplex solver
// (btVoronoiSimplexSolver) worked anew, the same steps on the same numbers in the same order, its
// state kept the same way (a point dropped is replaced by the last one), so that every closest
// point, and every point dropped, comes out as Bullet's own. The contact search has to match
// Bullet's to the last bit. What Bullet works out only for its other callers is left out.
class VoronoiSimplex {
 public:
  void Reset() {
    valid_ = false;
    size_ = 0;
    needsUpdate_ = true;
    lastW_ = btVector3(btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT));
    result_.Reset();
  }

  void Add(const btVector3& w, const btVector3& p, const btVector3& q) {
    lastW_ = w;
    needsUpdate_ = true;
    w_[size_] = w;
    p_[size_] = p;
    q_[size_] = q;
    ++size_;
  }

  // Whether w is one of the points already, or the last one added.
  bool Holds(const btVector3& w) const {
    bool found = false;
    for (int i = 0; i < size_; ++i)
      if (w_[i].distance2(w) <= kEqualVertexThreshold) {
        found = true;
        break;
      }
    if (w == lastW_) return true;
    return found;
  }

  bool Closest(btVector3& v) {
    const bool ok = Update();
    v = v_;
    return ok;
  }

  void Points(btVector3& onA, btVector3& onB) {
    Update();
    onA = p1_;
    onB = p2_;
  }

  bool Full() const { return size_ == 4; }

 private:
  static constexpr btScalar kEqualVertexThreshold = btScalar(0.0001f);

  // The closest point of a sub-simplex to the origin: the points it rests on and its weights.
  struct Result {
    btVector3 point;
    bool usedA = false, usedB = false, usedC = false, usedD = false;
    btScalar weights[4] = {0, 0, 0, 0};
    bool degenerate = false;
    void Reset() {
      degenerate = false;
      Weigh();
      Unuse();
    }
    void Unuse() { usedA = usedB = usedC = usedD = false; }
    void Weigh(btScalar a = btScalar(0.), btScalar b = btScalar(0.), btScalar c = btScalar(0.), btScalar d = btScalar(0.)) {
      weights[0] = a;
      weights[1] = b;
      weights[2] = c;
      weights[3] = d;
    }
    bool Valid() const {
      return (weights[0] >= btScalar(0.)) && (weights[1] >= btScalar(0.)) && (weights[2] >= btScalar(0.)) &&
             (weights[3] >= btScalar(0.));
    }
  };

  void Remove(int index) {
    --size_;
    w_[index] = w_[size_];
    p_[index] = p_[size_];
    q_[index] = q_[size_];
  }

  void Reduce(const Result& used) {
    if (size_ >= 4 && !used.usedD) Remove(3);
    if (size_ >= 3 && !used.usedC) Remove(2);
    if (size_ >= 2 && !used.usedB) Remove(1);
    if (size_ >= 1 && !used.usedA) Remove(0);
  }

  bool Update() {
    if (!needsUpdate_) return valid_;
    result_.Reset();
    needsUpdate_ = false;
    const btVector3 origin(btScalar(0.), btScalar(0.), btScalar(0.));
    switch (size_) {
      case 0:
        valid_ = false;
        break;
      case 1:
        p1_ = p_[0];
        p2_ = q_[0];
        v_ = p1_ - p2_;
        result_.Reset();
        result_.Weigh(btScalar(1.), btScalar(0.), btScalar(0.), btScalar(0.));
        valid_ = result_.Valid();
        break;
      case 2: {
        const btVector3& from = w_[0];
        const btVector3& to = w_[1];
        const btVector3 diff = origin - from;
        const btVector3 v = to - from;
        btScalar t = v.dot(diff);
        if (t > 0) {
          const btScalar dotVV = v.dot(v);
          if (t < dotVV) {
            t /= dotVV;
            result_.usedA = true;
            result_.usedB = true;
          } else {
            t = 1;
            result_.usedB = true;
          }
        } else {
          t = 0;
          result_.usedA = true;
        }
        result_.Weigh(1 - t, t);
        p1_ = p_[0] + t * (p_[1] - p_[0]);
        p2_ = q_[0] + t * (q_[1] - q_[0]);
        v_ = p1_ - p2_;
        Reduce(result_);
        valid_ = result_.Valid();
        break;
      }
      case 3: {
        OnTriangle<false>(origin, w_[0], w_[1], w_[2], result_);
        p1_ = p_[0] * result_.weights[0] + p_[1] * result_.weights[1] + p_[2] * result_.weights[2];
        p2_ = q_[0] * result_.weights[0] + q_[1] * result_.weights[1] + q_[2] * result_.weights[2];
        v_ = p1_ - p2_;
        Reduce(result_);
        valid_ = result_.Valid();
        break;
      }
      case 4: {
        if (OnTetrahedron(origin, w_[0], w_[1], w_[2], w_[3], result_)) {
          p1_ = p_[0] * result_.weights[0] + p_[1] * result_.weights[1] + p_[2] * result_.weights[2] +
                p_[3] * result_.weights[3];
          p2_ = q_[0] * result_.weights[0] + q_[1] * result_.weights[1] + q_[2] * result_.weights[2] +
                q_[3] * result_.weights[3];
          v_ = p1_ - p2_;
          Reduce(result_);
        } else {
          // The origin inside: valid with a zero vector, unless the tetrahedron is flat.
          if (result_.degenerate) {
            valid_ = false;
          } else {
            valid_ = true;
            v_.setValue(btScalar(0.), btScalar(0.), btScalar(0.));
          }
          break;
        }
        valid_ = result_.Valid();
        break;
      }
      default:
        valid_ = false;
    }
    return valid_;
  }

  // The point of triangle a, b, c nearest to p (Ericson's regions), its weights and the corners it
  // rests on; the point itself only when asked for.
  template <bool kPoint>
  static void OnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c, Result& out) {
    out.Unuse();
    const btVector3 ab = b - a;
    const btVector3 ac = c - a;
    const btVector3 ap = p - a;
    const btScalar d1 = ab.dot(ap);
    const btScalar d2 = ac.dot(ap);
    if (d1 <= btScalar(0.0) && d2 <= btScalar(0.0)) {
      if (kPoint) out.point = a;
      out.usedA = true;
      out.Weigh(1, 0, 0);
      return;
    }
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp);
    const btScalar d4 = ac.dot(bp);
    if (d3 >= btScalar(0.0) && d4 <= d3) {
      if (kPoint) out.point = b;
      out.usedB = true;
      out.Weigh(0, 1, 0);
      return;
    }
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= btScalar(0.0) && d1 >= btScalar(0.0) && d3 <= btScalar(0.0)) {
      const btScalar v = d1 / (d1 - d3);
      if (kPoint) out.point = a + v * ab;
      out.usedA = true;
      out.usedB = true;
      out.Weigh(1 - v, v, 0);
      return;
    }
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp);
    const btScalar d6 = ac.dot(cp);
    if (d6 >= btScalar(0.0) && d5 <= d6) {
      if (kPoint) out.point = c;
      out.usedC = true;
      out.Weigh(0, 0, 1);
      return;
    }
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= btScalar(0.0) && d2 >= btScalar(0.0) && d6 <= btScalar(0.0)) {
      const btScalar w = d2 / (d2 - d6);
      if (kPoint) out.point = a + w * ac;
      out.usedA = true;
      out.usedC = true;
      out.Weigh(1 - w, 0, w);
      return;
    }
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= btScalar(0.0) && (d4 - d3) >= btScalar(0.0) && (d5 - d6) >= btScalar(0.0)) {
      const btScalar w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
      if (kPoint) out.point = b + w * (c - b);
      out.usedB = true;
      out.usedC = true;
      out.Weigh(0, 1 - w, w);
      return;
    }
    const btScalar denom = btScalar(1.0) / (va + vb + vc);
    const btScalar v = vb * denom;
    const btScalar w = vc * denom;
    if (kPoint) out.point = a + ab * v + ac * w;
    out.usedA = true;
    out.usedB = true;
    out.usedC = true;
    out.Weigh(1 - v - w, v, w);
  }

  // Whether p and d lie on opposite sides of the plane through a, b, c; -1 for a flat tetrahedron.
  static int Outside(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d) {
    const btVector3 normal = (b - a).cross(c - a);
    const btScalar signp = (p - a).dot(normal);
    const btScalar signd = (d - a).dot(normal);
    if (signd * signd < (btScalar(1e-4) * btScalar(1e-4))) return -1;
    return signp * signd < btScalar(0.);
  }

  // The point of tetrahedron a, b, c, d nearest to p, through its faces that p lies outside of;
  // false when p is inside or the tetrahedron is flat (then out is marked degenerate).
  static bool OnTetrahedron(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c,
                            const btVector3& d, Result& out) {
    Result face;
    out.point = p;
    out.Unuse();
    out.usedA = out.usedB = out.usedC = out.usedD = true;
    const int outsideABC = Outside(p, a, b, c, d);
    const int outsideACD = Outside(p, a, c, d, b);
    const int outsideADB = Outside(p, a, d, b, c);
    const int outsideBDC = Outside(p, b, d, c, a);
    if (outsideABC < 0 || outsideACD < 0 || outsideADB < 0 || outsideBDC < 0) {
      out.degenerate = true;
      return false;
    }
    if (!outsideABC && !outsideACD && !outsideADB && !outsideBDC) return false;
    btScalar best = FLT_MAX;
    if (outsideABC) {
      OnTriangle<true>(p, a, b, c, face);
      const btVector3 q = face.point;
      const btScalar dist = (q - p).dot(q - p);
      if (dist < best) {
        best = dist;
        out.point = q;
        out.Unuse();
        out.usedA = face.usedA;
        out.usedB = face.usedB;
        out.usedC = face.usedC;
        out.Weigh(face.weights[0], face.weights[1], face.weights[2], 0);
      }
    }
    if (outsideACD) {
      OnTriangle<true>(p, a, c, d, face);
      const btVector3 q = face.point;
      const btScalar dist = (q - p).dot(q - p);
      if (dist < best) {
        best = dist;
        out.point = q;
        out.Unuse();
        out.usedA = face.usedA;
        out.usedC = face.usedB;
        out.usedD = face.usedC;
        out.Weigh(face.weights[0], 0, face.weights[1], face.weights[2]);
      }
    }
    if (outsideADB) {
      OnTriangle<true>(p, a, d, b, face);
      const btVector3 q = face.point;
      const btScalar dist = (q - p).dot(q - p);
      if (dist < best) {
        best = dist;
        out.point = q;
        out.Unuse();
        out.usedA = face.usedA;
        out.usedB = face.usedC;
        out.usedD = face.usedB;
        out.Weigh(face.weights[0], face.weights[2], 0, face.weights[1]);
      }
    }
    if (outsideBDC) {
      OnTriangle<true>(p, b, d, c, face);
      const btVector3 q = face.point;
      const btScalar dist = (q - p).dot(q - p);
      if (dist < best) {
        best = dist;
        out.point = q;
        out.Unuse();
        out.usedB = face.usedA;
        out.usedC = face.usedC;
        out.usedD = face.usedB;
        out.Weigh(0, face.weights[0], face.weights[2], face.weights[1]);
      }
    }
    return true;
  }

  int size_ = 0;
  btVector3 w_[5], p_[5], q_[5];
  btVector3 p1_, p2_, v_, lastW_;
  bool valid_ = false;
  Result result_;
  bool needsUpdate_ = true;
};

}  // namespace engine::detail

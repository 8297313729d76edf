#include "engine/core/Math.h"

namespace engine::math {

Vector3 ToEuler(const Quaternion& q0) {
  Quaternion q = glm::normalize(q0);
  // Rotation matrix of q = Ry * Rx * Rz; read the angles back in that order.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; the element (row 1, col 2) is -sin(x).
  float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(Clamp(sx, -1.f, 1.f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = sx > 0 ? kPi / 2 : -kPi / 2;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    return r;
  };
  return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalized(forward);
  if (f == Vector3(0)) return Identity;
  Vector3 r = glm::cross(up, f);
  if (SqrMagnitude(r) < 1e-12f) {
    // Looking straight along up: any right will do; keep it stable.
    r = glm::cross(std::fabs(f.y) < 0.999f ? Up : Forward, f);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.f) return to;
  return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace engine::math

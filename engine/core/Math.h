#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

// Math in the game's frame: y up, left-handed (a positive yaw turns +z towards +x).
namespace math {

constexpr float kPi = 3.14159265358979f;
constexpr float Deg2Rad = kPi / 180.f;
constexpr float Rad2Deg = 180.f / kPi;

inline const Vector3 Zero{0, 0, 0};
inline const Vector3 One{1, 1, 1};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Down{0, -1, 0};
inline const Vector3 Forward{0, 0, 1};
inline const Vector3 Back{0, 0, -1};
inline const Vector3 Right{1, 0, 0};
inline const Vector3 Left{-1, 0, 0};
inline const Quaternion Identity{1, 0, 0, 0};

// The lower bound wins when the bounds cross (std::clamp would be undefined there).
inline float Clamp(float x, float lo, float hi) { return std::max(lo, std::min(x, hi)); }
inline int Clamp(int x, int lo, int hi) { return std::max(lo, std::min(x, hi)); }
inline float Clamp01(float x) { return Clamp(x, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline float Sign(float x) { return x >= 0.f ? 1.f : -1.f; }
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.f);
}
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.f);
  return d > 180.f ? d - 360.f : d;
}

inline float Magnitude(const Vector3& v) { return std::sqrt(glm::dot(v, v)); }
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
inline float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
// The zero vector when the length is 1e-5 or less.
inline Vector3 Normalized(const Vector3& v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector3(0);
}
inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = Magnitude(d);
  if (m <= maxDelta || m == 0.f) return target;
  return current + d / m * maxDelta;
}
inline Vector3 Reflect(const Vector3& d, const Vector3& n) { return d - 2.f * glm::dot(d, n) * n; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
  float s = glm::dot(n, n);
  return s < 1e-12f ? v : v - n * glm::dot(v, n) / s;
}
inline Vector3 ClampMagnitude(const Vector3& v, float max) {
  float m = Magnitude(v);
  return m > max && m > 0.f ? v / m * max : v;
}
// Unsigned angle in degrees.
inline float Angle(const Vector3& a, const Vector3& b) {
  float d = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
  if (d < 1e-15f) return 0.f;
  return std::acos(Clamp(glm::dot(a, b) / d, -1.f, 1.f)) * Rad2Deg;
}
inline float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.f ? -a : a;
}

// A turn about a unit axis. Most Euler angles in a pose are exactly 0, and a turn of +0 is the
// identity sin and cos would give (cos 0 = 1, sin +0 = +0 times each axis component), so those
// skip the two calls. A -0 takes the full path: its sine is -0 and signs the axis.
inline Quaternion TurnAbout(float radians, const Vector3& axis) {
  if (std::bit_cast<std::uint32_t>(radians) == 0u) return Quaternion(1, 0, 0, 0);
  return glm::angleAxis(radians, axis);
}

// Rotation from Euler angles in degrees: about z, then x, then y.
inline Quaternion Euler(float x, float y, float z) {
  Quaternion qx = TurnAbout(x * Deg2Rad, Right);
  Quaternion qy = TurnAbout(y * Deg2Rad, Up);
  Quaternion qz = TurnAbout(z * Deg2Rad, Forward);
  return qy * qx * qz;
}
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles in degrees in [0, 360), the inverse of Euler.
Vector3 ToEuler(const Quaternion& q);
inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Deg2Rad, Normalized(axis));
}
// Looks along forward with the given up; identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}
// Normalised linear interpolation along the shorter arc, t clamped.
inline Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  Quaternion bb = glm::dot(a, b) < 0.f ? -b : b;
  return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                   a.z + (bb.z - a.z) * t));
}
inline float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(glm::dot(a, b)), 1.f);
  return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Rad2Deg;
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

}  // namespace math
}  // namespace engine

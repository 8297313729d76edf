/*
 * Reads optional keys of a JSON object into typed outputs. An absent key returns false silently
 * and a malformed one returns false with a warning. The output is written only after the whole
 * value has passed, so a caller's default is never half replaced.
 */
#include "rally/JsonValues.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"

namespace json_values {

namespace {
bool Numbers(const engine::Json& v, size_t count, float* out) {
  if (!v.is_array() || v.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!v[i].is_number()) return false;
    const double d = v[i].get<double>();
    // Exactly 1e6 still passes. A refusal may leave out partly filled, which is why the callers
    // hand in a local array.
    if (!std::isfinite(d) || std::fabs(d) > 1e6) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}
void Warn(const std::string& where, const char* key, const char* what) {
  engine::Log::Warning(fmt::format("{}: \"{}\" is not {}; the default is kept.", where, key, what));
}
}  // namespace

bool ReadVector3(const engine::Json& json, const char* key, engine::Vector3& out, const std::string& where) {
  if (!json.contains(key)) return false;
  float v[3];
  if (!Numbers(json[key], 3, v)) {
    Warn(where, key, "three numbers");
    return false;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

bool ReadQuaternion(const engine::Json& json, const char* key, engine::Quaternion& out, const std::string& where) {
  if (!json.contains(key)) return false;
  float v[4];
  // A rotation of almost zero length has no direction, and normalising it would divide by nearly
  // nothing.
  if (!Numbers(json[key], 4, v) || v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3] < 1e-12f) {
    Warn(where, key, "a rotation of four numbers (x, y, z, w)");
    return false;
  }
  // The constructor takes w first, while the asset stores it last: [0, 0, 0, 2] becomes w = 2 and
  // normalises to no rotation.
  out = glm::normalize(engine::Quaternion(v[3], v[0], v[1], v[2]));
  return true;
}

bool ReadString(const engine::Json& json, const char* key, std::string& out, const std::string& where) {
  if (!json.contains(key)) return false;
  if (!json[key].is_string()) {
    Warn(where, key, "text");
    return false;
  }
  out = json[key].get<std::string>();
  return true;
}

}  // namespace json_values

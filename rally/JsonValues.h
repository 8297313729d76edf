#pragma once
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"

// Readers of the small values the rally's data assets hold; each says what was wrong in the log
// (naming the asset and key) and keeps the value it was given.
namespace json_values {

bool ReadVector3(const engine::Json& json, const char* key, engine::Vector3& out, const std::string& where);
// A rotation as four numbers x, y, z, w (normalised on read).
bool ReadQuaternion(const engine::Json& json, const char* key, engine::Quaternion& out, const std::string& where);
bool ReadString(const engine::Json& json, const char* key, std::string& out, const std::string& where);

}  // namespace json_values

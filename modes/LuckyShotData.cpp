/*
 * Builds the round's settings from a JSON asset, falling back to defaults piece by piece. FromJson
 * starts from a complete default object and overwrites only what it can read, so a bad value does
 * not spoil the rest. The result is never null, but its ballMachineShot can be, and the round
 * launches nothing then.
 */
#include "modes/LuckyShotData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "rally/JsonValues.h"

namespace {
constexpr const char* kWhere = "LuckyShotData";

// An absent key leaves `out` as it is without a warning; only a value of the wrong type is logged.
// The caller must therefore pass an `out` that already holds the default.
void ReadFloat(const engine::Json& json, const char* key, float& out) {
  if (!json.contains(key)) return;
  if (!json[key].is_number()) {
    engine::Log::Warning(fmt::format("{}: \"{}\" is not a number; the default is kept.", kWhere, key));
    return;
  }
  out = json[key].get<float>();
}
}  // namespace

std::shared_ptr<LuckyShotData> LuckyShotData::FromJson(const engine::Json& json) {
  auto data = std::make_shared<LuckyShotData>();
  if (!json.is_object()) {
    engine::Log::Warning(fmt::format("{}: the asset is not an object; the defaults are used.", kWhere));
    return data;
  }
  if (json.contains("serviceInfo") && json["serviceInfo"].is_object()) {
    const auto& info = json["serviceInfo"];
    if (info.contains("playerData") && info["playerData"].is_object()) {
      json_values::ReadVector3(info["playerData"], "position", data->serviceInfo.playerData.position, kWhere);
      json_values::ReadQuaternion(info["playerData"], "rotation", data->serviceInfo.playerData.rotation, kWhere);
    }
  }
  // Leaving the key out keeps the default record, while a key that holds null or another
  // non-object removes the record.
  if (json.contains("ballMachineShot")) {
    const auto& shot = json["ballMachineShot"];
    if (!shot.is_object()) {
      engine::Log::Warning(fmt::format("{}: \"ballMachineShot\" is not a record; the machine has no shot.", kWhere));
      data->ballMachineShot.reset();
    } else {
      // The pointer is set here, because the new object comes with a record and only the branch
      // above drops it.
      BallMachineShot& s = *data->ballMachineShot;
      std::string type;
      if (json_values::ReadString(shot, "ShotType", type, kWhere)) {
        if (auto t = ShotTypeFromString(type))
          s.ShotType = *t;
        else
          engine::Log::Warning(fmt::format("{}: unknown shot type \"{}\"; Flat is kept.", kWhere, type));
      }
      ReadFloat(shot, "PowerFactor", s.PowerFactor);
      ReadFloat(shot, "SpinFactor", s.SpinFactor);
    }
  }
  if (json.contains("useRandomShotTypes")) {
    if (json["useRandomShotTypes"].is_boolean())
      data->useRandomShotTypes = json["useRandomShotTypes"].get<bool>();
    else
      engine::Log::Warning(fmt::format("{}: \"useRandomShotTypes\" is not true or false; off is kept.", kWhere));
  }
  return data;
}

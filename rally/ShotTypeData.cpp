/*
 * Turns a JSON object into the settings of one shot type. The type is settled first because later
 * messages name it. Optional values then overwrite the defaults of a fresh object, and a bad type
 * or travel time abandons that object and returns null, so a caller never receives a half-read
 * asset.
 */
#include "rally/ShotTypeData.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/assets/JsonNumbers.h"
#include "engine/core/Log.h"

namespace {
constexpr float kMaxPeakHeight = 20.f;
constexpr float kMinTravelTime = 0.05f;
constexpr float kMaxTravelTime = 10.f;
constexpr float kMaxBounceDistance = 30.f;

// Leaves `out` untouched unless the key holds a finite number. A missing key counts as success,
// since the default is then intended.
bool ReadFloat(const engine::Json& json, const char* key, float& out) {
  if (!json.contains(key)) return true;
  const auto& v = json[key];
  if (!v.is_number()) {
    engine::Log::Warning(fmt::format("Shot type data: \"{}\" is not a number; the default {} is kept.", key, out));
    return false;
  }
  const double d = v.get<double>();
  if (!std::isfinite(d)) {
    engine::Log::Warning(fmt::format("Shot type data: \"{}\" is not finite; the default {} is kept.", key, out));
    return false;
  }
  out = static_cast<float>(d);
  return true;
}
}  // namespace

std::shared_ptr<ShotTypeData> ShotTypeData::FromJson(const engine::Json& json) {
  if (!json.is_object()) {
    engine::Log::Error("Shot type data: the asset is not a JSON object; it is rejected.");
    return nullptr;
  }
  auto data = std::make_shared<ShotTypeData>();
  if (json.contains("typeOfShot")) {
    const auto& t = json["typeOfShot"];
    std::optional<ShotType> type;
    if (t.is_string()) type = ShotTypeFromString(t.get<std::string>());
    // Integers 0 to 6 match the enumerators, so 4 becomes Slice, while 7 leaves `type` empty and
    // rejects the asset. A fractional number such as 2.0 is not an integer here and is rejected
    // too.
    if (t.is_number_integer() && t.get<int>() >= 0 && t.get<int>() <= 6) type = static_cast<ShotType>(t.get<int>());
    if (!type) {
      engine::Log::Error(fmt::format("Shot type data: \"typeOfShot\" {} is not a shot type; the asset is rejected.", t.dump()));
      return nullptr;
    }
    data->typeOfShot = *type;
  }
  if (json.contains("shotDescription")) {
    if (json["shotDescription"].is_string())
      data->shotDescription = json["shotDescription"].get<std::string>();
    else
      engine::Log::Warning("Shot type data: \"shotDescription\" is not text; it is left empty.");
  }
  // Flights longer than a few seconds would leave a point that never ends.
  const std::string where = fmt::format("Shot type data {}", ToString(data->typeOfShot));
  engine::ReadBounded(json, "peakHeight", data->peakHeight, 0.f, kMaxPeakHeight, where);
  // ReadFloat leaves the valid default of 1 in place when the value is text, so the kind of value
  // is remembered separately; otherwise the check below would accept it.
  const bool travelRead = json.contains("travelTime") && json["travelTime"].is_number();
  float travel = data->travelTime;
  ReadFloat(json, "travelTime", travel);
  // Tested after narrowing to float: 1e-60 is positive as a double but becomes 0 and is rejected.
  // The negated comparison also catches NaN. A missing key passes with the default.
  if ((json.contains("travelTime") && !travelRead) || !(travel > 0.f) || !std::isfinite(travel)) {
    engine::Log::Error(fmt::format("Shot type data {}: the travel time must be a finite number above 0; the asset is rejected.",
                                   ToString(data->typeOfShot)));
    return nullptr;
  }
  engine::ReadBounded(json, "travelTime", data->travelTime, kMinTravelTime, kMaxTravelTime, where);
  if (json.contains("bounceDirection")) {
    const auto& v = json["bounceDirection"];
    bool ok = v.is_array() && v.size() == 3;
    // Stops at the first bad element. The vector is assigned only when all three are good, so file
    // values and defaults never mix.
    for (size_t i = 0; ok && i < 3; ++i) ok = v[i].is_number() && std::isfinite(v[i].get<double>());
    if (ok)
      data->bounceDirection = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    else
      engine::Log::Warning("Shot type data: \"bounceDirection\" is not three numbers; the default (0, 0, 1) is kept.");
  }
  engine::ReadBounded(json, "baseBounceDistance", data->baseBounceDistance, 0.f, kMaxBounceDistance, where);
  engine::ReadBounded(json, "bounceTravelTime", data->bounceTravelTime, kMinTravelTime, kMaxTravelTime, where);
  return data;
}

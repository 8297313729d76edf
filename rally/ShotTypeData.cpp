#include "rally/ShotTypeData.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"

namespace {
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
  ReadFloat(json, "peakHeight", data->peakHeight);
  const bool travelRead = json.contains("travelTime") && json["travelTime"].is_number();
  ReadFloat(json, "travelTime", data->travelTime);
  if ((json.contains("travelTime") && !travelRead) || !(data->travelTime > 0.f) || !std::isfinite(data->travelTime)) {
    engine::Log::Error(fmt::format("Shot type data {}: the travel time must be a finite number above 0; the asset is rejected.",
                                   ToString(data->typeOfShot)));
    return nullptr;
  }
  if (json.contains("bounceDirection")) {
    const auto& v = json["bounceDirection"];
    bool ok = v.is_array() && v.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) ok = v[i].is_number() && std::isfinite(v[i].get<double>());
    if (ok)
      data->bounceDirection = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    else
      engine::Log::Warning("Shot type data: \"bounceDirection\" is not three numbers; the default (0, 0, 1) is kept.");
  }
  ReadFloat(json, "baseBounceDistance", data->baseBounceDistance);
  ReadFloat(json, "bounceTravelTime", data->bounceTravelTime);
  return data;
}

/*
 * Builds the table of serve spots from JSON and finds entries by side. Loading is lenient: a wrong
 * root gives an empty table, and a malformed stance keeps its defaults, so the caller gets an
 * object in either case.
 */
#include "rally/SerivceData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "rally/JsonValues.h"

namespace {
// A side may be a name, spelled exactly as ToString writes it, or a whole number from 0 to 2 that
// is cast straight to the enum. Renumbering the enum would therefore change what such assets mean;
// 1.0 is refused because it is not stored as an integer.
std::optional<ServicePosition> SideFrom(const engine::Json& v) {
  if (v.is_string()) {
    for (ServicePosition p : {ServicePosition::Center, ServicePosition::RightCourt, ServicePosition::LeftCourt})
      if (v.get<std::string>() == ToString(p)) return p;
  }
  if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 2) return static_cast<ServicePosition>(v.get<int>());
  return std::nullopt;
}

void ReadStance(const engine::Json& entry, const char* key, serviceData& out, const std::string& where) {
  if (!entry.contains(key)) return;
  if (!entry[key].is_object()) {
    engine::Log::Warning(fmt::format("{}: \"{}\" is not a stance; the default is kept.", where, key));
    return;
  }
  // The two parts are read independently, so a bad position does not discard a good rotation.
  json_values::ReadVector3(entry[key], "position", out.position, where + " " + key);
  json_values::ReadQuaternion(entry[key], "rotation", out.rotation, where + " " + key);
}
}  // namespace

// The result points into serviceInfo, so adding entries may invalidate it. Loading does not reject
// a repeated side; the later entry is just not found here.
const ServiceInfo* SerivceData::Find(ServicePosition side) const {
  for (const auto& info : serviceInfo)
    if (info.serviceSide == side) return &info;
  return nullptr;
}

std::shared_ptr<SerivceData> SerivceData::FromJson(const engine::Json& json) {
  auto data = std::make_shared<SerivceData>();
  if (!json.is_object() || !json.contains("serviceInfo") || !json["serviceInfo"].is_array()) {
    engine::Log::Warning("Service data: \"serviceInfo\" is not a list; the asset has no serve spots.");
    return data;
  }
  const auto& list = json["serviceInfo"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    const std::string where = fmt::format("Service data, entry {}", i);
    const auto side = entry.is_object() && entry.contains("serviceSide") ? SideFrom(entry["serviceSide"]) : std::nullopt;
    if (!side) {
      engine::Log::Warning(where + ": no known \"serviceSide\"; it is skipped.");
      continue;
    }
    ServiceInfo info;
    info.serviceSide = *side;
    ReadStance(entry, "playerData", info.playerData, where);
    ReadStance(entry, "aiData", info.aiData, where);
    data->serviceInfo.push_back(info);
  }
  return data;
}

/*
 * Builds a zone list from parsed JSON, keeping the order of the entries. A malformed top level
 * still yields an object, with an empty list, so callers get no null pointer.
 */
#include "rally/CourtZoneData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "rally/JsonValues.h"

std::shared_ptr<CourtZoneData> CourtZoneData::FromJson(const engine::Json& json) {
  auto data = std::make_shared<CourtZoneData>();
  if (!json.is_object() || !json.contains("boundaryDetails") || !json["boundaryDetails"].is_array()) {
    engine::Log::Warning("Court zone data: \"boundaryDetails\" is not a list; the asset has no zones.");
    return data;
  }
  const auto& list = json["boundaryDetails"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    // Counts positions in the JSON list, which run ahead of those in boundaryDetails once an entry
    // has been skipped.
    const std::string where = fmt::format("Court zone data, zone {}", i);
    if (!entry.is_object()) {
      engine::Log::Warning(where + ": not a zone; it is skipped.");
      continue;
    }
    // A fresh zone per entry keeps values of the previous one from leaking in.
    CourtZone zone;
    json_values::ReadString(entry, "shotArea", zone.shotArea, where);
    json_values::ReadVector3(entry, "aimStartPosition", zone.aimStartPosition, where);
    json_values::ReadVector3(entry, "minBounds", zone.minBounds, where);
    json_values::ReadVector3(entry, "maxBounds", zone.maxBounds, where);
    data->boundaryDetails.push_back(zone);
  }
  return data;
}

#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "rally/CourtZone.h"

// The target zones of one court half: 0 the service box for a serve from the right court,
// 1 the one for a serve from the left court, 2 the whole half with the kitchen.
class CourtZoneData {
 public:
  CourtZoneData() = default;
  std::vector<CourtZone> boundaryDetails;

  // Entries that are not a zone are skipped with a warning naming their index.
  static std::shared_ptr<CourtZoneData> FromJson(const engine::Json& json);
};

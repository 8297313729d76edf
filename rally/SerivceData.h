#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "data/ServicePosition.h"

// One stance: where a character stands to serve or receive, and which way it faces.
struct serviceData {
  engine::Vector3 position{0};
  engine::Quaternion rotation{1, 0, 0, 0};
};

// The stances of both characters for a serve from one court half.
struct ServiceInfo {
  ServicePosition serviceSide = ServicePosition::Center;
  serviceData playerData;
  serviceData aiData;
};

// The serve spots of a court: one entry per serving side.
class SerivceData {
 public:
  SerivceData() = default;
  std::vector<ServiceInfo> serviceInfo;

  // The first entry for that side, or none.
  const ServiceInfo* Find(ServicePosition side) const;

  // Entries with an unknown side are skipped with a warning naming their index.
  static std::shared_ptr<SerivceData> FromJson(const engine::Json& json);
};

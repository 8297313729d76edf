#pragma once
#include <string>

#include "engine/core/Math.h"

// One target zone of a court half: a labelled box in world space.
struct CourtZone {
  std::string shotArea;
  // Set in the editor; nothing reads it.
  engine::Vector3 aimStartPosition{0};
  engine::Vector3 minBounds{0};
  engine::Vector3 maxBounds{0};

  engine::Vector3 MinBounds() const { return minBounds; }
  void set_MinBounds(const engine::Vector3& v) { minBounds = v; }
  engine::Vector3 MaxBounds() const { return maxBounds; }
  void set_MaxBounds(const engine::Vector3& v) { maxBounds = v; }
};

#pragma once
#include <cstdint>

// From which court half a serve is made.
enum class ServicePosition : std::int32_t { Center = 0, RightCourt = 1, LeftCourt = 2 };

inline const char* ToString(ServicePosition p) {
  switch (p) {
    case ServicePosition::Center: return "Center";
    case ServicePosition::RightCourt: return "RightCourt";
    case ServicePosition::LeftCourt: return "LeftCourt";
  }
  return "Unknown";
}

/*
 * Maps shot types to their names and back by scanning one shared table, so both directions agree
 * on every spelling.
 */
#include "rally/ShotType.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<ShotType, const char*>, 7> kNames{{{ShotType::Any, "Any"},
                                                                  {ShotType::Dink, "Dink"},
                                                                  {ShotType::Flat, "Flat"},
                                                                  {ShotType::TopSpin, "TopSpin"},
                                                                  {ShotType::Slice, "Slice"},
                                                                  {ShotType::DropOrLob, "DropOrLob"},
                                                                  {ShotType::Volley, "Volley"}}};
}

const char* ToString(ShotType type) {
  for (auto& [t, n] : kNames)
    if (t == type) return n;
  // Reached only by a value the table lacks, such as an integer cast to the enum.
  return "Unknown";
}

std::optional<ShotType> ShotTypeFromString(const std::string& name) {
  // The comparison is case-sensitive: "Flat" gives ShotType::Flat, "flat" gives none.
  for (auto& [t, n] : kNames)
    if (name == n) return t;
  return std::nullopt;
}

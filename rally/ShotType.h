#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The kinds of shot a hitter can play; each registered kind has its own data asset.
enum class ShotType : std::int32_t { Any = 0, Dink = 1, Flat = 2, TopSpin = 3, Slice = 4, DropOrLob = 5, Volley = 6 };

const char* ToString(ShotType type);
// The type of that exact name, or none.
std::optional<ShotType> ShotTypeFromString(const std::string& name);

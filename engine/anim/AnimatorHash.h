#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// The id of an animator parameter or state name: the same name always gives the same id
// (32-bit FNV-1a), so ids can be computed once and stored in statics.
constexpr int AnimatorHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

}  // namespace engine

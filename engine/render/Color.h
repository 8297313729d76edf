#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// An RGBA colour with float channels in 0..1 (r, g, b, a are glm's names for x, y, z, w).
using Color = glm::vec4;

// A colour from 0xRRGGBB and an alpha.
constexpr Color Rgb(std::uint32_t hex, float alpha = 1.f) {
  return Color(((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f, (hex & 0xff) / 255.f, alpha);
}

namespace colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
}  // namespace colors

}  // namespace engine

#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The shape of a tween's progress over its duration (Penner's curves, t from 0 to 1).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,
};

// The ease of a tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for t in [0, 1] (clamped): 0 at 0 and exactly 1 at 1. OutBack overshoots 1
// on the way.
float ApplyEase(Ease ease, float t);

// Names as data files write them ("Linear", "InOutSine", ...); nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
const char* EaseName(Ease ease);

}  // namespace engine

/*
 * Turns linear progress into eased progress with closed-form curves, and translates between curves
 * and their text names. Nothing here keeps state, so progress may be evaluated in any order. Both
 * name lookups scan the same table, so a curve left out of it can be played but neither parsed nor
 * named.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <iterator>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
// Penner's overshoot for the back curves: about 10 % past the end.
constexpr float kBackOvershoot = 1.70158f;

struct Named {
  Ease ease;
  const char* name;
};
constexpr Named kNames[] = {
    {Ease::Linear, "Linear"},     {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},     {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},   {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::OutBack, "OutBack"},
};
}  // namespace

float ApplyEase(Ease ease, float t) {
  if (!(t > 0.f)) return 0.f;  // also catches NaN
  // Returned outright so that the end is exactly 1, whatever rounding the cosine and power forms
  // would leave.
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine: return std::sin(t * kPi / 2.f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
    // The halves meet at t = 0.5: 2 * 0.25 gives 0.5, and 1 - 1 / 2 gives 0.5 too.
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
    case Ease::OutBack: {
      const float c3 = kBackOvershoot + 1.f;
      const float u = t - 1.f;
      // At t = 0.5, u is -0.5 and the sum is 1 - 0.338 + 0.425, about 1.09: already past the end.
      return 1.f + c3 * u * u * u + kBackOvershoot * u * u;
    }
  }
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& n : kNames)
    if (name == n.name) return n.ease;
  return std::nullopt;
}

const char* EaseName(Ease ease) {
  for (const auto& n : kNames)
    if (n.ease == ease) return n.name;
  return "Linear";
}

}  // namespace engine

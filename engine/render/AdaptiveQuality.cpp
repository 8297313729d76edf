/*
 * Picks a rendering quality from measured frame times. The quality levels and some extra low
 * resolutions form one ladder, built once, and a state's rung is an index into it. Next takes the
 * state by value, adds one frame to its slow and roomy time and returns it, moved by at most one
 * rung unless the ceiling forces a larger drop.
 */
#include "engine/render/AdaptiveQuality.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/render/QualitySettings.h"

namespace engine {

namespace {
// Resolutions the lowest level steps down through below its own, highest first.
constexpr float kLowScales[] = {0.625f, 0.5f, 0.4f};
}  // namespace

const std::vector<QualityRung>& QualityLadder() {
  static const std::vector<QualityRung> ladder = [] {
    std::vector<QualityRung> out;
    const auto& levels = QualitySettings::levels();
    // Read backwards so the cheapest comes first. If the lowest level's own scale were 0.5, only
    // 0.4 would be added before it.
    for (auto it = std::rbegin(kLowScales); it != std::rend(kLowScales); ++it)
      if (*it < levels.front().renderScale) out.push_back({0, *it});
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) out.push_back({i, levels[static_cast<size_t>(i)].renderScale});
    return out;
  }();
  return ladder;
}

int TopRungForLevel(int level) {
  const auto& ladder = QualityLadder();
  int best = 0;
  for (int i = 0; i < static_cast<int>(ladder.size()); ++i)
    if (ladder[static_cast<size_t>(i)].level <= level) best = i;
  return best;
}

int RungFor(int level, float renderScale) {
  const auto& ladder = QualityLadder();
  // Stays the answer when no rung has exactly this level.
  int best = TopRungForLevel(level);
  float bestGap = 1e9f;
  for (int i = 0; i < static_cast<int>(ladder.size()); ++i) {
    const QualityRung& r = ladder[static_cast<size_t>(i)];
    if (r.level != level) continue;
    const float gap = std::fabs(r.renderScale - renderScale);
    if (gap < bestGap) best = i, bestGap = gap;
  }
  return best;
}

bool IsSoftwareRenderer(const std::string& glRenderer) {
  std::string s;
  // The cast matters because tolower is undefined for negative char values.
  for (char c : glRenderer) s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  static const char* const kSoftware[] = {
      "llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast", "lavapipe",
      "gdi generic", "microsoft basic render", "apple software renderer", "mesa offscreen",
  };
  for (const char* k : kSoftware)
    if (s.find(k) != std::string::npos) return true;
  return false;
}

AdaptiveQuality::State AdaptiveQuality::Next(State s, double frameSeconds, int ceilingRung, const Tuning& t) {
  ceilingRung = std::clamp(ceilingRung, 0, static_cast<int>(QualityLadder().size()) - 1);
  if (s.upAfter <= 0) s.upAfter = t.upAfter;
  // Every step restarts the counters. With the default tuning, repeated failed climbs wait 8, 16,
  // 32 seconds and so on up to 120.
  auto step = [&](int to) {
    const bool up = to > s.rung;
    // Undoing a step up soon after it was made: that rung does not hold, so wait longer
    // before trying it again.
    if (!up && s.lastStepWasUp && s.sinceStep < t.failedUpWindow) s.upAfter = std::min(s.upAfter * 2, t.maxUpAfter);
    s.rung = to;
    s.lastStepWasUp = up;
    s.slowTime = s.roomTime = s.sinceStep = 0;
    s.slowFrames = 0;
  };
  if (s.rung > ceilingRung) {
    step(ceilingRung);
    s.lastStepWasUp = false;
    return s;
  }
  const double dt = std::max(0.0, frameSeconds);
  s.sinceStep += dt;
  // Tests the time before this frame, so a frame that began during settling is ignored whole.
  if (s.sinceStep - dt < t.settle) return s;

  // With the defaults, frames over 17.5 ms are slow and those under 10 ms leave room.
  const bool slow = dt > t.budget * t.slowRatio;
  if (slow) {
    s.slowTime += dt;
    ++s.slowFrames;
    s.roomTime = 0;
  } else {
    // Fast frames pay slow time back instead of clearing it, so a 30 ms frame followed by a 10 ms
    // one still leaves 20 ms.
    s.slowTime = std::max(0.0, s.slowTime - dt);
    s.slowFrames = std::max(0, s.slowFrames - 1);
    if (dt < t.budget * t.roomRatio) s.roomTime += dt;
  }
  // A slide show steps down after a few of its frames, however few they are.
  if (s.slowTime >= t.downAfter && (s.slowFrames >= t.minSlowFrames || s.slowTime >= t.downAfter * 4)) {
    if (s.rung > 0) step(s.rung - 1);
    else s.slowTime = 0, s.slowFrames = 0;
  } else if (s.roomTime >= s.upAfter) {
    if (s.rung < ceilingRung) step(s.rung + 1);
    else s.roomTime = 0;
  }
  return s;
}

}  // namespace engine

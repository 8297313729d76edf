#pragma once
#include <string>
#include <vector>

namespace engine {

// One step of the quality ladder: a level and the scene resolution drawn at it.
struct QualityRung {
  int level = 0;
  float renderScale = 1.f;
  bool operator==(const QualityRung&) const = default;
};

// The rungs from the cheapest to the dearest: the lowest level at falling resolutions below its
// own, then every level at its own resolution.
const std::vector<QualityRung>& QualityLadder();
// The dearest rung whose level is at most this one.
int TopRungForLevel(int level);
// The rung nearest to a level and render scale (a remembered choice).
int RungFor(int level, float renderScale);

// True for a driver that draws on the processor (llvmpipe, softpipe, SwiftShader and the like),
// judged from its GL_RENDERER string.
bool IsSoftwareRenderer(const std::string& glRenderer);

// Steps the quality down when frames stay slower than the display's frame budget for a moment
// and back up, more reluctantly, when they leave room for a while. A pure rule over frame
// times: the caller measures, applies the rung and decides what to remember.
class AdaptiveQuality {
 public:
  struct Tuning {
    // Seconds per frame the display allows (1/60 at 60 Hz).
    double budget = 1.0 / 60.0;
    // A frame longer than budget * slowRatio is slow ...
    double slowRatio = 1.05;
    // ... and this much more slow time than fast time, over at least minSlowFrames slow
    // frames (or four times as much over fewer), steps down. A single long frame (a scene
    // load) does not.
    double downAfter = 0.5;
    int minSlowFrames = 5;
    // A frame shorter than budget * roomRatio leaves room; this long of such frames in a row
    // (a slow frame starts the count again) steps up.
    double roomRatio = 0.6;
    double upAfter = 4.0;
    // A step up that had to be undone soon after makes the next one wait twice as long, up to
    // maxUpAfter; "soon" is within this long.
    double failedUpWindow = 10.0;
    double maxUpAfter = 120.0;
    // Frames right after a step show its one-off costs (new render targets): not counted.
    double settle = 0.5;
  };

  struct State {
    int rung = 0;
    double slowTime = 0;
    int slowFrames = 0;
    double roomTime = 0;
    double sinceStep = 0;
    double upAfter = 0;  // 0: Tuning::upAfter
    bool lastStepWasUp = false;
  };

  // The state after one frame of frameSeconds busy time, never above ceilingRung.
  static State Next(State state, double frameSeconds, int ceilingRung, const Tuning& tuning);
};

}  // namespace engine

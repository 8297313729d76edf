/*
 * Keeps all clocks of the run in one shared State. BeginFrame advances them once a frame and puts
 * the scaled time into an accumulator; the loop then calls BeginFixedStep until it returns false,
 * with EndFixedStep after each step. Between those two calls deltaTime and time answer from the
 * fixed clock.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Run.h"

namespace engine {

namespace {
struct State {
  double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
  double delta = 0, unscaledDelta = 0;
  float scale = 1;
  long long frame = 0;
  bool inFixed = false;
};
State g;
constexpr double kFixedStep = 0.02;
constexpr double kMaxDelta = 0.3333333;
}  // namespace

float Time::deltaTime() { return g.inFixed ? static_cast<float>(kFixedStep) : static_cast<float>(g.delta); }
float Time::time() { return static_cast<float>(g.inFixed ? g.fixedTime : g.time); }
double Time::timeAsDouble() { return g.inFixed ? g.fixedTime : g.time; }
float Time::unscaledDeltaTime() { return static_cast<float>(g.unscaledDelta); }
float Time::unscaledTime() { return static_cast<float>(g.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(g.unscaledTime); }
double Time::realtimeSinceStartupAsDouble() { return g.unscaledTime; }
float Time::fixedDeltaTime() { return static_cast<float>(kFixedStep); }
float Time::fixedTime() { return static_cast<float>(g.fixedTime); }
float Time::timeScale() { return g.scale; }
// NaN, infinite and negative scales all become 0, which stops game time.
void Time::set_timeScale(float scale) { g.scale = std::isfinite(scale) && scale > 0 ? scale : 0.0f; }
long long Time::frameCount() { return g.frame; }
bool Time::inFixedStep() { return g.inFixed; }
float Time::maximumDeltaTime() { return static_cast<float>(kMaxDelta); }

void Time::BeginFrame(double unscaledDelta) {
  if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
  ++g.frame;
  g.unscaledDelta = unscaledDelta;
  g.unscaledTime += unscaledDelta;
  // The cap comes before the scale: a stall of 2 s at scale 0.5 adds 2 s of unscaled time but only
  // about 0.167 s of game time.
  g.delta = std::min(unscaledDelta, kMaxDelta) * g.scale;
  g.time += g.delta;
  g.accumulator += g.delta;
}

bool Time::BeginFixedStep() {
  // A small tolerance keeps binary fractions like 1/64 from dropping a step to rounding.
  if (g.accumulator + 1e-9 < kFixedStep) return false;
  // The rest carries over: 0.05 s owed gives two steps and leaves 0.01 s for later frames.
  g.accumulator -= kFixedStep;
  g.fixedTime += kFixedStep;
  g.inFixed = true;
  return true;
}

void Time::EndFixedStep() { g.inFixed = false; }

void Time::Reset() { g = State{}; }

namespace {
const bool g_reset = Run::OnReset([] { Time::Reset(); });
}

}  // namespace engine

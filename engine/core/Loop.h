#pragma once

namespace engine {

// The frame: input, fixed steps, Start, Update, routines and delayed calls, tweens, agents and
// animators, LateUpdate, cameras, render, end-of-frame routines, destroys, scene loads.
class Loop {
 public:
  // Runs one frame that took unscaledDelta seconds of real time.
  static void Frame(double unscaledDelta);
  // Headless: runs frames of a fixed step until seconds of real time have passed or a quit.
  static void RunFor(double seconds, double frameStep = 1.0 / 64.0);
  // The orderly end: OnApplicationQuit everywhere, then every scene is unloaded.
  static void Shutdown();
  // True while a frame is running (false between frames, where tests and start-up act).
  static bool inFrame();
  // Told the wall seconds each fixed step took, for benchmarks; null (the default) times nothing.
  static void SetFixedStepObserver(void (*observer)(double seconds));
};

}  // namespace engine

#pragma once

namespace engine {

// Game time: scaled frame time, real time, the fixed physics step and the time scale.
class Time {
 public:
  // Inside a fixed step these give the fixed step and the fixed clock, as physics code expects.
  static float deltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledDeltaTime();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  static void set_timeScale(float scale);
  static long long frameCount();
  static bool inFixedStep();
  // Longest scaled step one frame may take (a stalled window must not teleport the game).
  static float maximumDeltaTime();

  // Frame loop only.
  static void BeginFrame(double unscaledDelta);
  static bool BeginFixedStep();  // true while the scaled time still owes a step
  static void EndFixedStep();
  static void Reset();
};

}  // namespace engine

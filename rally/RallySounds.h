#pragma once
#include <functional>

// The rally's two sounds, played on the game's sound service when there is one. A missing
// service is no crash: the call is skipped and said once in the log.
class RallySounds {
 public:
  RallySounds() = delete;
  // A ball contact (the sound service's ball sound).
  static void PlayBallBounce();
  // A paddle strike (the sound service's racket sound).
  static void PlayRacketHit();

  // When set, the calls go here instead of the sound service (tests count them).
  static std::function<void()> ballBounceHook;
  static std::function<void()> racketHitHook;
};

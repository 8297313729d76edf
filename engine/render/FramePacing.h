#pragma once
#include <chrono>

namespace engine {

// Frames paced without a display's refresh keep to a grid of deadlines one frame's wait apart, as
// a refresh would: a frame that runs a little late leaves the next one less time instead of
// pushing every later deadline back, so the rate holds the budget while frames average under
// it. A frame later than a whole wait starts a new grid (no rush of short frames after a stall).
struct FramePace {
  using Clock = std::chrono::steady_clock;
  // Sleep until then before the next frame (not set: start it at once).
  bool sleep = false;
  Clock::time_point sleepUntil{};
  // Where the next frame's own time counts from, and when it is due.
  Clock::time_point nextStart{};
  Clock::time_point nextDue{};
};

FramePace PaceAfterFrame(FramePace::Clock::time_point due, FramePace::Clock::time_point now,
                         FramePace::Clock::duration wait);

}  // namespace engine

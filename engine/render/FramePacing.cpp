#include "engine/render/FramePacing.h"

namespace engine {

FramePace PaceAfterFrame(FramePace::Clock::time_point due, FramePace::Clock::time_point now,
                         FramePace::Clock::duration wait) {
  FramePace pace;
  if (now < due) {
    pace.sleep = true;
    pace.sleepUntil = due;
    // Counted from when it was due, so the sleep's own lateness does not add up.
    pace.nextStart = due;
    pace.nextDue = due + wait;
  } else if (now < due + wait) {
    pace.nextStart = now;
    pace.nextDue = due + wait;
  } else {
    pace.nextStart = now;
    pace.nextDue = now + wait;
  }
  return pace;
}

}  // namespace engine

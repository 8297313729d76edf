#pragma once
#include <string>

// Where the game's screens send their analytics events. It goes through the online start-up
// object when the run has one; a run without it (a scene started on its own) drops the event
// with a warning instead of failing.
class Analytics {
 public:
  Analytics() = delete;
  static void LogEvent(const std::string& eventName);
};

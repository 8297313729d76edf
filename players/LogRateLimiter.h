#pragma once
#include <map>
#include <string>

// Keeps a line that would be logged every physics step readable: the same text is logged at
// most once per interval, and the next time it is logged a line before it says how often it
// was held back.
class LogRateLimiter {
 public:
  explicit LogRateLimiter(float intervalSeconds = 1.f) : interval_(intervalSeconds) {}

  // Logs text as information unless the same text was logged less than an interval ago.
  void Info(const std::string& text);
  // How often text has been held back since it was last logged.
  int Suppressed(const std::string& text) const;

 private:
  struct Entry {
    double lastLogged = 0.0;
    int suppressed = 0;
  };
  float interval_;
  std::map<std::string, Entry> entries_;
};

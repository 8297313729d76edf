/*
 * Keeps an entry per distinct text with the time it was last logged and the repeats held back
 * since; that count is reported only when the text comes again after the interval.
 */
#include "players/LogRateLimiter.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

void LogRateLimiter::Info(const std::string& text) {
  const double now = engine::Time::timeAsDouble();
  auto found = entries_.find(text);
  if (found != entries_.end() && now - found->second.lastLogged < interval_) {
    ++found->second.suppressed;
    return;
  }
  // With a 1 s interval, calls at 0, 0.4, 0.8 and 1.2 s log the first, hold back two, then report
  // 2 before the last.
  if (found != entries_.end() && found->second.suppressed > 0)
    engine::Log::Info(fmt::format("Repeated {} more times: {}", found->second.suppressed, text));
  entries_[text] = Entry{now, 0};
  engine::Log::Info(text);
}

int LogRateLimiter::Suppressed(const std::string& text) const {
  auto found = entries_.find(text);
  return found == entries_.end() ? 0 : found->second.suppressed;
}

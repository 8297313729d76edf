#pragma once
#include <functional>
#include <string>

class PlayerProfile;

// Where the match reaches the services that may be missing from a run: the banner ad, the
// analytics log and the player's profile. Each call is a quiet no-op (or a logged one) when the
// service is absent, so a match scene started on its own runs the same.
class MatchServices {
 public:
  MatchServices() = delete;

  // The result of one finished match, as the profile credits it.
  struct MatchResult {
    bool won = false;
    float duration = 0.f;
    int earnedXP = 0;
    float opponentRating = 0.f;
  };

  static void ShowBanner();
  // An analytics event by name; also told to analyticsHook.
  static void LogEvent(const std::string& name);
  // The player's current profile, built from the save record when nothing has built it yet.
  static PlayerProfile* CurrentProfile();
  // Credits one finished match to the current profile and saves it.
  static void CreditMatch(const MatchResult& result);

  // Also told of every credited match (tests listen here).
  static std::function<void(const MatchResult&)> creditHook;
  // Also told of every analytics event (tests listen here).
  static std::function<void(const std::string&)> analyticsHook;
};

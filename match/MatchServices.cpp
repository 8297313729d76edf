/*
 * Passes the match's banner, analytics and profile requests on to their services. Events and
 * finished matches are also reported to optional hooks, after the service has had its turn.
 */
#include "match/MatchServices.h"

#include "data/PlayerProfileManager.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "services/AdService.h"
#include "services/Analytics.h"

std::function<void(const MatchServices::MatchResult&)> MatchServices::creditHook;
std::function<void(const std::string&)> MatchServices::analyticsHook;

namespace {
// The hooks are static, so a run reset clears them to keep one run's listener from being called in
// the next.
const bool g_reset = engine::Run::OnReset([] {
  MatchServices::creditHook = nullptr;
  MatchServices::analyticsHook = nullptr;
});
}  // namespace

void MatchServices::ShowBanner() {
  (void)g_reset;
  AdService::Banner(true);
}

void MatchServices::LogEvent(const std::string& name) {
  Analytics::LogEvent(name);
  if (analyticsHook) analyticsHook(name);
}

PlayerProfile* MatchServices::CurrentProfile() {
  PlayerProfileManager* profiles = PlayerProfileManager::Instance();
  if (!profiles) return nullptr;
  // Nothing before the match may have built the profile yet: build it from the save record.
  if (!profiles->CurrentPlayer()) profiles->LoadInitialProfile();
  // Asked again because the load above may have created the profile; the result can still be
  // nullptr.
  return profiles->CurrentPlayer();
}

void MatchServices::CreditMatch(const MatchResult& result) {
  // A profile here also proves that the manager exists, which is why the next line uses Instance()
  // unchecked.
  if (CurrentProfile())
    PlayerProfileManager::Instance()->UpdatePlayerStats(result.won, result.duration, result.earnedXP, result.opponentRating);
  else
    engine::Log::Warning("There is no player profile to credit the finished match to.");
  // Runs even when no profile could be credited.
  if (creditHook) creditHook(result);
}

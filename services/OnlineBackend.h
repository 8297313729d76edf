#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/online/Task.h"

// Result of the back end's dependency check; only Available lets the back end start.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// The signed-in user of an anonymous sign-in; empty when the sign-in gave none.
struct SignInResult {
  std::optional<std::string> userId;
};

// The cloud back end as the start-up reaches it. Which implementation answers is read from the
// services configuration: the local stand-ins by default (nothing leaves the machine), the real
// reachability and HTTPS probe against our own server in remote mode. Every task completes on
// the main thread, at the earliest at the next frame. The calls that may throw say so.
class OnlineBackend {
 public:
  virtual ~OnlineBackend() = default;

  // Whether the device reports a way to the internet at all.
  virtual bool InternetReachable() = 0;
  // One GET of the probe page; fails with the request's error text.
  virtual engine::online::Task<engine::online::Unit> Probe() = 0;
  virtual engine::online::Task<DependencyStatus> CheckAndFixDependencies() = 0;
  // The default app and sign-in handles; throw when the back end cannot give them.
  virtual void DefaultApp() = 0;
  virtual void DefaultAuth() = 0;
  // Succeeds with no value when the back end answered without a result.
  virtual engine::online::Task<std::optional<SignInResult>> SignInAnonymously() = 0;
  // Hands one event over; throws when it cannot.
  virtual void LogAnalyticsEvent(const std::string& name) = 0;

  // Remote configuration. Instance() throws when the service is missing.
  virtual void RemoteConfigInstance() = 0;
  virtual engine::online::Task<engine::online::Unit> RemoteConfigSetSettings(long minimumFetchIntervalMs,
                                                                             long fetchTimeoutMs) = 0;
  virtual engine::online::Task<engine::online::Unit> RemoteConfigFetch() = 0;
  virtual engine::online::Task<engine::online::Unit> RemoteConfigActivate() = 0;
  // The activated value as text, "" for an unknown key; throws when it cannot be read.
  virtual std::string RemoteConfigGetString(const std::string& key) = 0;

  // The back end of this run, chosen from the services configuration on first use (and again
  // after a run reset).
  static OnlineBackend& Current();
  // Tests put their own in place; nullptr goes back to the configured one.
  static void Override(std::shared_ptr<OnlineBackend> backend);

  // Where the local stand-ins keep their files: <data folder>/<backend.dataSubdir>, made 0700.
  static std::string LocalFolder();
  // This install's anonymous user id (made on first use, kept in LocalFolder()); the player's
  // key wherever the game needs one. Empty when it cannot be kept. Never log it.
  static std::string AnonymousUserId();
};

/*
 * Brings the remote configuration in at start-up and answers lookups from a local copy.
 * ConnectRemoteConfig waits for the back end, opens the configuration, then applies settings,
 * fetches and activates, one step after the other; UpdateConfigValues then copies the listed keys
 * into configValues. The getters read only that copy, so a key missing from remoteConfigs reads as
 * empty. A failure in this chain is logged and reported as a stopped start-up, and ResetForRetry
 * clears the state for another attempt.
 */
#include "services/FbRCManager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Time.h"
#include "engine/online/Task.h"
#include "services/AppVersionChecker.h"
#include "services/FirebaseInitializer.h"
#include "services/OnlineBackend.h"

namespace {
engine::Ref<FbRCManager> g_instance;
const bool g_reset = engine::Run::OnReset([] { g_instance.reset(); });

bool BackendInitialized() {
  FirebaseInitializer* fi = FirebaseInitializer::instance();
  return fi && fi->isInitialized;
}

// Waits for a back-end request, at most `limit` seconds of game time, testing once per frame
// from the step that started it.
engine::Routine WaitAtMost(engine::online::Task<engine::online::Unit> task, float limit, float* timer) {
  *timer = 0.f;
  // The timer belongs to the caller, must outlive this wait, and can end past the limit: with
  // steps of 0.4 and a limit of 1 it stops at 1.2.
  while (!task.completed() && *timer < limit) {
    *timer += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
}
}  // namespace

FbRCManager* FbRCManager::Instance() { return g_instance.get(); }

void FbRCManager::Awake() {
  (void)g_reset;
  // The first manager to wake stays the instance; a later one doesn't replace it, and OnDestroy
  // clears the pointer only for the manager it names.
  if (!g_instance) g_instance = this;
}

void FbRCManager::OnDestroy() {
  StopAllCoroutines();
  if (g_instance.get() == this) g_instance.reset();
}

void FbRCManager::LogDebug(const std::string& text) const {
  if (enableDebugLog) engine::Log::Info("[Remote Config] " + text);
}

engine::Routine FbRCManager::WaitForFirebaseAndInitialize() {
  LogDebug("[FbRCManager] Waiting for Firebase initialization...");
  float timer = 0.f;
  for (;;) {
    // Tested before any waiting, so a back end that is already up costs no extra frame.
    if (BackendInitialized()) {
      LogDebug("[FbRCManager] Firebase is ready, initializing Remote Config...");
      co_await InitializeRemoteConfig();
      co_return;
    }
    timer += engine::Time::deltaTime();
    co_await engine::NextFrame();
    if (timer >= FIREBASE_WAIT_TIMEOUT) {
      engine::Log::Error("[FbRCManager] Timeout waiting for Firebase initialization.");
      FirebaseInitializer::ReportStartupStopped();
      co_return;
    }
  }
}

void FbRCManager::ConnectRemoteConfig() { StartCoroutine(WaitForFirebaseAndInitialize()); }

engine::Routine FbRCManager::InitializeRemoteConfig() {
  try {
    // The result isn't used here: the call is made so that a failure to open the configuration
    // shows up now, as an exception, before anything is fetched.
    OnlineBackend::Current().RemoteConfigInstance();
    isRemoteConfigInitialized = true;
    LogDebug("[FbRCManager] Remote Config initialized successfully.");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[FbRCManager] Remote Config initialization failed: ") + e.what());
    FirebaseInitializer::ReportStartupStopped();
    co_return;
  }
  co_await FetchRemoteConfigCoroutine();
}

void FbRCManager::FetchRemoteConfig() {
  if (!BackendInitialized()) {
    engine::Log::Warning("[FbRCManager] Firebase not initialized yet.");
    return;
  }
  if (!isRemoteConfigInitialized) {
    engine::Log::Warning("[FbRCManager] Remote Config not initialized yet.");
    return;
  }
  // A fetch already under way makes this call do nothing, without the warning the coroutine itself
  // would log.
  if (!isFetching) StartCoroutine(FetchRemoteConfigCoroutine());
}

engine::Routine FbRCManager::FetchRemoteConfigCoroutine() {
  if (isFetching) {
    engine::Log::Warning("[FbRCManager] Fetch already in progress.");
    co_return;
  }
  // Set before the first wait, so a second fetch started meanwhile turns back. Each outcome below
  // runs on to the end, where it is cleared.
  isFetching = true;
  bool success = false;
  LogDebug("[FbRCManager] Starting Remote Config fetch...");
  OnlineBackend& backend = OnlineBackend::Current();
  float timer = 0.f;
  // The settings and the activation get the fetch's budget too: a back end that never answers
  // must not hold the start-up for ever.
  auto settings = backend.RemoteConfigSetSettings(0, 0);
  co_await WaitAtMost(settings, FETCH_TIMEOUT, &timer);
  if (!settings.succeeded()) {
    engine::Log::Error("[FbRCManager] Failed to set config settings.");
  } else {
    auto fetch = backend.RemoteConfigFetch();
    co_await WaitAtMost(fetch, FETCH_TIMEOUT, &timer);
    // The time is tested before the outcome, so a fetch that completes just as the limit is
    // reached still counts as timed out. The timer restarts with each wait, so the three steps
    // together may take about three times FETCH_TIMEOUT.
    if (timer >= FETCH_TIMEOUT) {
      engine::Log::Error("[FbRCManager] Remote Config fetch timed out.");
    } else if (!fetch.succeeded()) {
      const std::string& message = fetch.error().message;
      engine::Log::Error("[FbRCManager] Failed to fetch Remote Config: " + (message.empty() ? std::string("Unknown error") : message));
    } else {
      auto activate = backend.RemoteConfigActivate();
      co_await WaitAtMost(activate, FETCH_TIMEOUT, &timer);
      if (activate.succeeded()) {
        // The values are copied before the version check starts, so whatever it looks up through
        // this manager is already the new set.
        UpdateConfigValues();
        LogDebug("[FbRCManager] Remote Config fetched and activated successfully.");
        if (AppVersionChecker* gate = AppVersionChecker::Instance()) gate->CheckVersionInit();
        success = true;
      } else {
        engine::Log::Error("[FbRCManager] Failed to activate Remote Config.");
      }
    }
  }
  if (!success) {
    engine::Log::Error("[FbRCManager] Remote Config fetch failed.");
    FirebaseInitializer::ReportStartupStopped();
  }
  isFetching = false;
}

void FbRCManager::UpdateConfigValues() {
  // Old values go first, so a key that fails below reads as empty instead of keeping its earlier
  // value. The try stands inside the loop so that one failing key doesn't stop the rest.
  configValues.clear();
  OnlineBackend& backend = OnlineBackend::Current();
  for (const RemoteConfigsData& entry : remoteConfigs) {
    if (entry.key.empty()) continue;
    try {
      std::string value = backend.RemoteConfigGetString(entry.key);
      if (value.size() > kMaxValueLength) {
        engine::Log::Warning("[FbRCManager] Config " + entry.key + " is too long; only its start is kept.");
        value.resize(kMaxValueLength);
      }
      configValues[entry.key] = value;
      LogDebug("[FbRCManager] Config " + entry.key + ": " + value);
    } catch (const std::exception& e) {
      engine::Log::Error("[FbRCManager] Failed to get config value for " + entry.key + ": " + e.what());
    }
  }
}

std::string FbRCManager::GetConfigValue(const std::string& key) {
  if (!BackendInitialized()) {
    engine::Log::Warning("[FbRCManager] Firebase not initialized. Returning empty string.");
    return {};
  }
  if (!isRemoteConfigInitialized) {
    engine::Log::Warning("[FbRCManager] Remote Config not initialized. Returning empty string.");
    return {};
  }
  auto it = configValues.find(key);
  return it == configValues.end() ? std::string() : it->second;
}

std::string FbRCManager::GetFromListKey() {
  if (remoteConfigs.empty()) return {};
  return GetConfigValue(remoteConfigs.front().key);
}

int FbRCManager::GetIntConfigValue(const std::string& key, int defaultValue) {
  const std::string text = GetConfigValue(key);
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text has to be a number in range: "12" gives 12, while "12abc", " 12", "+12" and an
  // empty text give the default. A missing key reads as empty and so gives the default too.
  return ec == std::errc() && p == text.data() + text.size() && !text.empty() ? v : defaultValue;
}

float FbRCManager::GetFloatConfigValue(const std::string& key, float defaultValue) {
  const std::string text = GetConfigValue(key);
  float v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also accepts "inf" and "nan", which the finite test turns into the default.
  return ec == std::errc() && p == text.data() + text.size() && !text.empty() && std::isfinite(v) ? v : defaultValue;
}

bool FbRCManager::GetBoolConfigValue(const std::string& key, bool defaultValue) {
  std::string text = GetConfigValue(key);
  // Case is ignored, so "TRUE" counts as true, while "1" or "yes" gives the default. The cast is
  // needed because tolower is undefined for negative values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (text == "true") return true;
  if (text == "false") return false;
  return defaultValue;
}

void FbRCManager::ResetForRetry() {
  // Stopping comes first so that no running fetch can fill the state again. A fetch stopped midway
  // never reaches the line that clears isFetching, so it is cleared here; otherwise the next
  // attempt would turn back as already in progress.
  StopAllCoroutines();
  isRemoteConfigInitialized = false;
  isFetching = false;
  configValues.clear();
}

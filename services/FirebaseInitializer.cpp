/*
 * Runs the online start-up as a chain of routines: probe the internet, check the back end's
 * dependencies, sign in anonymously, then start the remote configuration. A failed probe ends the
 * chain at the no-internet popup, whose button runs it again; a later stop ends at the start-up
 * popup, whose button first resets the flags and the later steps. isInitializing and isInitialized
 * are shared with LogEvent, which queues, sends or refuses an event by them. The queue is emptied
 * when an initialization ends, whether it worked or not.
 */
#include "services/FirebaseInitializer.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/online/ServicesConfig.h"
#include "engine/online/Task.h"
#include "services/AppVersionChecker.h"
#include "services/FbRCManager.h"
#include "services/OnlineBackend.h"

namespace {
engine::Ref<FirebaseInitializer> g_instance;
// The bool is there so that the hook is registered during static initialization; on a reset the
// hook drops the pointer to the former run's object.
const bool g_reset = engine::Run::OnReset([] { g_instance.reset(); });
}  // namespace

FirebaseInitializer* FirebaseInitializer::instance() { return g_instance.get(); }

void FirebaseInitializer::Awake() {
  (void)g_reset;
  engine::DontDestroyOnLoad(gameObject());
  g_instance = this;
}

void FirebaseInitializer::OnDestroy() {
  // A newer instance may have taken the pointer in its Awake, so an older one destroyed later
  // leaves it alone.
  if (g_instance.get() == this) g_instance.reset();
}

void FirebaseInitializer::Start() {
  StartCoroutine(CheckInternetAndInitializeFirebase());
  // The listeners hold a Ref and test it on each click, so a button that outlives this object
  // calls nothing.
  engine::Ref<FirebaseInitializer> self(this);
  if (retryConnectionBtn)
    retryConnectionBtn->onClick.AddListener([self] {
      if (self) self->RetryInitialization();
    });
  if (startupRetryBtn)
    startupRetryBtn->onClick.AddListener([self] {
      if (self) self->RetryAfterFailure();
    });
}

void FirebaseInitializer::LogDebug(const std::string& text) const {
  if (enableDebugLog) engine::Log::Info("[FirebaseInitializer] " + text);
}

void FirebaseInitializer::LogError(const std::string& text) const { engine::Log::Error("[FirebaseInitializer] " + text); }

engine::Routine FirebaseInitializer::CheckInternetAndInitializeFirebase() {
  OnlineBackend& backend = OnlineBackend::Current();
  if (!backend.InternetReachable()) {
    LogError("No internet connection detected.");
    ShowNoInternetPopup();
    co_return;
  }
  engine::online::Task<engine::online::Unit> probe = backend.Probe();
  // A probe that never answers would keep the player on the splash: it gets a limit in game
  // time (0 = none) and then takes the failure branch.
  const double limit = engine::online::ServicesConfig::Current().probeTimeoutSeconds();
  float waited = 0.f;
  // With a limit of 2 and frames of 0.5 seconds the loop gives up after four frames; with a limit
  // of 0 it ends only when the probe completes.
  while (!probe.completed() && !(limit > 0 && waited >= limit)) {
    waited += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  if (!probe.completed() || probe.failed()) {
    // error() is read only from a completed probe; one cut off by the limit gets its own text.
    LogError("Internet connectivity test failed: " + (probe.completed() ? probe.error().message : std::string("timed out")));
    ShowNoInternetPopup();
    co_return;
  }
  LogDebug("Internet connection confirmed. Initializing Firebase...");
  InitializeFirebase();
}

void FirebaseInitializer::InitializeFirebase() { StartCoroutine(InitializeFirebaseAsync()); }

engine::Routine FirebaseInitializer::InitializeFirebaseAsync() {
  // A second call while the first runs, or after it succeeded, leaves everything to the first.
  if (isInitializing || isInitialized) co_return;
  isInitializing = true;
  LogDebug("Starting Firebase initialization...");
  bool stopped = false;
  OnlineBackend& backend = OnlineBackend::Current();
  try {
    const DependencyStatus status = co_await engine::online::Await(backend.CheckAndFixDependencies());
    if (status != DependencyStatus::Available) {
      LogError(fmt::format("Dependency error: {}", DependencyStatusName(status)));
      stopped = true;
    } else {
      backend.DefaultApp();
      app = true;
      // Set before the sign-in, so a sign-in that returns no user still lets the chain go on. If
      // the sign-in throws, the flag stays set until RetryAfterFailure clears it.
      isInitialized = true;
      backend.DefaultAuth();
      auth = true;
      const auto result = co_await engine::online::Await(backend.SignInAnonymously());
      if (result && result->userId)
        LogDebug("Signed in anonymously");
      else
        LogError("Anonymous sign-in failed");
      StartCoroutine(StartFbRCManagerInitialization());
    }
  } catch (const engine::online::ServiceException& e) {
    LogError("Firebase initialization failed: " + e.error().message);
    stopped = true;
  } catch (const std::exception& e) {
    LogError(std::string("Firebase initialization failed: ") + e.what());
    stopped = true;
  }
  isInitializing = false;
  std::vector<std::string> pending;
  // The swap empties the member before the loop, so each queued event is handled once, in the
  // order it was asked for.
  pending.swap(pendingEvents_);
  for (const auto& name : pending) {
    if (isInitialized)
      LogEventInternal(name);
    else
      LogError("Firebase not initialized. Cannot log event: " + name);
  }
  if (stopped) ShowStartupFailedPopup();
}

engine::Routine FirebaseInitializer::StartFbRCManagerInitialization() {
  co_await engine::Wait(0.5f);
  FbRCManager* rc = remoteConfigManager.get();
  if (!rc) {
    LogError("No remote configuration manager is set; start-up cannot go on.");
    ShowStartupFailedPopup();
    co_return;
  }
  // The routine is started on the manager, not on this object, so RetryAfterFailure calls the
  // manager's ResetForRetry besides stopping its own routines.
  rc->StartCoroutine(rc->WaitForFirebaseAndInitialize());
}

// Leaves the flags alone: a chain that stopped at the probe never set them.
void FirebaseInitializer::RetryInitialization() {
  if (noInternetPopup) noInternetPopup->SetActive(false);
  StartCoroutine(CheckInternetAndInitializeFirebase());
}

void FirebaseInitializer::LogEvent(const std::string& eventName) {
  if (isInitializing) {
    LogDebug("Event '" + eventName + "' queued for logging after initialization.");
    pendingEvents_.push_back(eventName);
  } else if (isInitialized) {
    LogEventInternal(eventName);
  } else {
    LogError("Firebase not initialized. Cannot log event: " + eventName);
  }
}

// Catches a failing analytics call here, so one bad event does not stop the rest of the queue.
void FirebaseInitializer::LogEventInternal(const std::string& eventName) {
  try {
    OnlineBackend::Current().LogAnalyticsEvent(eventName);
    LogDebug("Event logged successfully: " + eventName);
  } catch (const std::exception& e) {
    LogError("Failed to log event '" + eventName + "': " + e.what());
  }
}

void FirebaseInitializer::ShowNoInternetPopup() {
  if (noInternetPopup) {
    noInternetPopup->SetActive(true);
    LogDebug("No internet popup displayed.");
  } else {
    LogError("No internet connection available. Please check your connection and restart the application.");
  }
}

void FirebaseInitializer::ShowNoInternetUI() {
  if (noInternetPopup) noInternetPopup->SetActive(true);
  LogDebug("No internet popup displayed.");
}

void FirebaseInitializer::ShowStartupFailedPopup() {
  if (!startupFailedPopup) return;
  startupFailedPopup->SetActive(true);
  LogDebug("Start-up failed popup displayed.");
}

void FirebaseInitializer::ReportStartupStopped() {
  if (FirebaseInitializer* fi = instance()) fi->ShowStartupFailedPopup();
}

void FirebaseInitializer::RetryAfterFailure() {
  if (startupFailedPopup) startupFailedPopup->SetActive(false);
  LogDebug("Retrying the start-up.");
  // Everything the stopped chain left behind is put back, so it runs as at the first start.
  StopAllCoroutines();
  // InitializeFirebaseAsync returns at once if either flag is set, and a routine stopped midway
  // can no longer clear isInitializing itself. Events still queued stay in pendingEvents_ for the
  // new attempt.
  isInitialized = false;
  isInitializing = false;
  app = false;
  auth = false;
  if (FbRCManager* rc = FbRCManager::Instance()) rc->ResetForRetry();
  if (AppVersionChecker* gate = AppVersionChecker::Instance()) gate->ResetForRetry();
  StartCoroutine(CheckInternetAndInitializeFirebase());
}

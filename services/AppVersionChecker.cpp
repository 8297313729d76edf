/*
 * Decides at start-up whether the player may go on or must update first. CheckVersionInit settles
 * the app's own version and schedules a check; CheckVersion waits in two-second rounds until the
 * remote configuration is ready, then PerformVersionCheck compares the versions and opens either
 * the popup or the loading bar. The parser is strict and a version it can't read counts as no
 * update needed, so a malformed remote value doesn't lock players out.
 */
#include "services/AppVersionChecker.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Scene.h"
#include "services/FbRCManager.h"
#include "services/FirebaseInitializer.h"
#include "services/LoadingPanel.h"
#include "services/SplashManager.h"

namespace {
engine::Ref<AppVersionChecker> g_instance;
const bool g_reset = engine::Run::OnReset([] { g_instance.reset(); });

constexpr size_t kMaxVersionLength = 64;
constexpr long long kMaxPart = 2147483647LL;

// Texts from outside are quoted short, so a long one cannot flood the log.
std::string Quote(const std::string& s) {
  std::string shown = s.size() > 40 ? s.substr(0, 40) + "..." : s;
  // Control characters become '?', so a quoted text can't break a log line. The cast keeps bytes
  // above 0x7f from turning negative and being replaced too.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return "'" + shown + "'";
}
}  // namespace

std::optional<AppVersion> AppVersion::Parse(const std::string& text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<AppVersion> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (text.size() > kMaxVersionLength) return fail(fmt::format("Version {} is longer than {} characters", Quote(text), kMaxVersionLength));
  AppVersion v;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Catches a leading, doubled or trailing dot. For "1." start ends up equal to the text's
    // length, where substr still gives an empty string.
    if (part.empty()) return fail(fmt::format("Version {} has an empty part", Quote(text)));
    long long n = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return fail(fmt::format("Version {} has a part that is not a whole number: {}", Quote(text), Quote(part)));
      n = n * 10 + (c - '0');
      // Checked after every digit, so n can't overflow: at most 2147483647 * 10 + 9 is reached,
      // which fits in a long long.
      if (n > kMaxPart) return fail(fmt::format("Version {} has a part above {}", Quote(text), kMaxPart));
    }
    v.parts.push_back(n);
    // A fifth part already makes the version invalid; stopping here leaves the size at 5 for the
    // range check below to reject.
    if (v.parts.size() > 4) break;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (v.parts.size() < 2 || v.parts.size() > 4)
    return fail(fmt::format("Version {} must have 2 to 4 numeric parts", Quote(text)));
  return v;
}

int AppVersion::Compare(const AppVersion& a, const AppVersion& b) {
  for (size_t i = 0; i < 4; ++i) {
    const bool ha = i < a.parts.size(), hb = i < b.parts.size();
    if (!ha && !hb) return 0;
    // One side has run out while the parts before were equal, so the longer one is higher. For 1.2
    // against 1.2.0 this is reached at i = 2 and gives -1.
    if (ha != hb) return ha ? 1 : -1;
    // Parts compare as numbers, not as text: 1.10 is above 1.9 because 10 > 9.
    if (a.parts[i] != b.parts[i]) return a.parts[i] < b.parts[i] ? -1 : 1;
  }
  return 0;
}

bool AppVersionChecker::IsVersionLower(const std::string& current, const std::string& latest) {
  if (current.empty() || latest.empty()) return false;
  std::string error;
  auto a = AppVersion::Parse(current, &error);
  // The second text is parsed only if the first one passed, so error keeps the reason for the side
  // that failed first.
  auto b = a ? AppVersion::Parse(latest, &error) : std::nullopt;
  if (!a || !b) {
    engine::Log::Error("Error comparing versions: " + error);
    return false;
  }
  return AppVersion::Compare(*a, *b) < 0;
}

AppVersionChecker* AppVersionChecker::Instance() { return g_instance.get(); }

void AppVersionChecker::Awake() {
  (void)g_reset;
  if (g_instance && g_instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  g_instance = this;
}

void AppVersionChecker::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

void AppVersionChecker::Info(const std::string& text) const {
  if (showDebugLogs) engine::Log::Info(text);
}

void AppVersionChecker::Start() {
  // SetupUI
  if (updateButton) {
    engine::Ref<AppVersionChecker> self(this);
    updateButton->onClick.AddListener([self] {
      if (self) self->OnUpdateButtonClicked();
    });
  }
}

void AppVersionChecker::CheckVersionInit() {
  // A version set beforehand wins over the application's own.
  if (currentAppVersion.empty()) currentAppVersion = engine::Application::version();
  Info("Current App Version: " + currentAppVersion);
  if (autoCheckOnStart) StartCoroutine(DelayedCheck(checkDelay));
}

engine::Routine AppVersionChecker::DelayedCheck(float seconds) {
  co_await engine::Wait(seconds);
  CheckVersion();
}

void AppVersionChecker::CheckVersion() {
  FbRCManager* rc = FbRCManager::Instance();
  if (!rc) {
    engine::Log::Error("FbRCManager instance not found!");
    // Without the configuration object no retry is scheduled, so the start-up is told that it has
    // stopped.
    FirebaseInitializer::ReportStartupStopped();
    return;
  }
  if (rc->isRemoteConfigInitialized && !rc->isFetching) {
    StartCoroutine(PerformVersionCheck());
  } else {
    Info("Firebase Remote Config not ready. Retrying in 2 seconds...");
    // DelayedCheck calls CheckVersion again, which makes this a loop: it runs until the
    // configuration is ready and idle, or until ResetForRetry stops the routines.
    StartCoroutine(DelayedCheck(2.f));
  }
}

engine::Routine AppVersionChecker::PerformVersionCheck() {
  Info("Performing version check...");
  FbRCManager* rc = FbRCManager::Instance();
  const std::string latest = rc ? rc->GetFromListKey() : std::string();
  const bool required = !latest.empty() && IsVersionLower(currentAppVersion, latest);
  // Stored before the popup and the events, so listeners that ask IsUpdateRequired() get this
  // check's answer.
  isUpdateRequired_ = required;
  Info("Version Check Results:");
  Info("Current: " + currentAppVersion + ", Latest: " + latest);
  Info(fmt::format("Update Required: {}", required ? "True" : "False"));
  if (required) {
    ShowUpdatePopup();
    OnUpdateRequired.Invoke();
  } else if (SplashManager* splash = SplashManager::instance(); splash && splash->loadindPanel) {
    splash->loadindPanel->EnableDisableComponent(true);
  } else {
    engine::Log::Error("There is no loading bar to take the player on.");
  }
  // Raised whatever the outcome, after the popup or the loading bar has been dealt with.
  OnVersionCheckComplete.Invoke();
  // A function needs a co_await, co_yield or co_return to be a coroutine; this wait is the only
  // one here.
  co_await engine::NextFrame();
}

void AppVersionChecker::ShowUpdatePopup() {
  if (!updatePopup) return;
  updatePopup->SetActive(true);
  if (updateButton) updateButton->gameObject()->SetActive(true);
  if (storeLinkText) {
    const std::string link = storeLink ? storeLink() : std::string();
    storeLinkText->set_text(link.empty() ? std::string() : "Store page: " + link);
  }
}

void AppVersionChecker::ShowUpdatePopupManually() {
  if (isUpdateRequired_) ShowUpdatePopup();
}

void AppVersionChecker::HideUpdatePopup() {
  if (updatePopup) updatePopup->SetActive(false);
}

void AppVersionChecker::OnUpdateButtonClicked() {
  const std::string link = storeLink ? storeLink() : std::string();
  // The link comes from settings, so anything but an https address is refused, even one the
  // platform could open.
  if (engine::Application::IsOpenableURL(link) && link.rfind("https://", 0) == 0)
    engine::Application::OpenURL(link);
  else
    engine::Log::Error("The store page could not be opened: " + Quote(link) + " is not an https link.");
  StartCoroutine(QuitAfter(1.f));
}

engine::Routine AppVersionChecker::QuitAfter(float seconds) {
  co_await engine::Wait(seconds);
  engine::Application::Quit();
}

void AppVersionChecker::ResetForRetry() {
  // This also cancels a pending quit from the update button, since QuitAfter runs as a routine of
  // this object.
  StopAllCoroutines();
  isUpdateRequired_ = false;
}

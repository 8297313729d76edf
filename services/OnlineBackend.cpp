/*
 * Answers the start-up's service calls on this machine, letting the fault plan decide how each one
 * ends. Current() picks one back end per run, and calls that return a task mostly pass through
 * Scripted, which turns a fault entry into a resolved, delayed, failed or never-ending promise.
 * Side effects such as creating the user or copying configuration values happen during the call
 * itself, before its task completes. Remote configuration values move from a file to fetched_ and
 * then to active_, so a fetch must come before an activation for reads to see them. The remote
 * variant replaces only reachability and the probe.
 */
#include "services/OnlineBackend.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Run.h"
#include "engine/core/Time.h"
#include "engine/online/Http.h"
#include "engine/online/Reachability.h"
#include "engine/online/ServicesConfig.h"

using engine::online::FaultOutcome;
using engine::online::Promise;
using engine::online::ServiceError;
using engine::online::Task;
using engine::online::Unit;

// ParseStatus searches these texts to turn a name back into a status, so each must stay distinct
// and equal to what a fault entry spells.
const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, for instance one cast from an integer.
  return "UnavailableOther";
}

namespace {

// The stand-ins' files are a few hundred bytes; a large one is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;

engine::online::FaultPlan& Faults() { return engine::online::ServicesConfig::Current().faults(); }

// Completes `promise` with `value` as the fault plan's entry for `key` says: at the next drain,
// after a delay in game time, never (hang), or with a failure.
template <class T>
Task<T> Scripted(const std::string& key, T value, const std::string& errorType) {
  Promise<T> promise;
  // An absent entry and a plain value both end in the default branch, which resolves with the
  // caller's `value`; a caller that cares about the entry's text must read it beforehand.
  const FaultOutcome o = Faults().Outcome(key);
  switch (o.kind) {
    // The promise is dropped unsettled, so the returned task stays pending for good.
    case FaultOutcome::Kind::Hang: break;
    case FaultOutcome::Kind::Fail: promise.Reject(ServiceError{errorType, o.message, {}}); break;
    case FaultOutcome::Kind::Delay: {
      // Looked at once per frame, on game time; the first look is at the next drain.
      const double due = engine::Time::timeAsDouble() + o.seconds;
      // The check lives on the heap so that it can post itself again. It holds itself only weakly,
      // because a strong capture would be a cycle that never frees; the posted lambda keeps it
      // alive from one frame to the next.
      auto check = std::make_shared<std::function<void()>>();
      *check = [promise, value, due, weak = std::weak_ptr<std::function<void()>>(check)]() {
        // The small tolerance absorbs rounding in the sum. Asked at 10.0 with a delay of 2, due is
        // 12.0: a frame at 11.98 posts another look, one at 12.0 resolves.
        if (engine::Time::timeAsDouble() + 1e-9 >= due) {
          promise.ResolveNow(value);
        } else if (auto self = weak.lock()) {
          engine::online::MainThreadDispatcher::Post([self] { (*self)(); });
        }
      };
      engine::online::MainThreadDispatcher::Post([check] { (*check)(); });
      break;
    }
    default: promise.Resolve(std::move(value)); break;
  }
  return promise.task();
}

// For calls that return no task: only a failure has an effect here, since a hang or a delay cannot
// be expressed without blocking the main thread.
void ThrowIfFaulted(const std::string& key) {
  const FaultOutcome o = Faults().Outcome(key);
  if (o.kind == FaultOutcome::Kind::Fail) throw std::runtime_error(o.message);
}

std::string RandomHex128() {
  std::random_device rd;
  std::string out;
  // Padding keeps each 32-bit draw at eight digits, so 0x1f becomes "0000001f" and the four draws
  // always give 32 characters. Without it a small draw would shorten the id and IsHex32 would
  // refuse it at the next load.
  for (int i = 0; i < 4; ++i) out += fmt::format("{:08x}", static_cast<unsigned>(rd()));
  return out;
}

bool IsHex32(const std::string& s) {
  if (s.size() != 32) return false;
  // The cast matters because isxdigit is undefined for negative char values, which non-ASCII bytes
  // can be.
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The install's anonymous user id, made once and kept readable by this user only. Never a
// machine identifier, never logged.
std::optional<std::string> LoadOrCreateUser(const std::string& folder) {
  const std::string path = folder + "/auth.json";
  if (engine::safefile::Exists(path)) {
    std::string text, why;
    if (engine::safefile::ReadRegular(path, text, why, kMaxFileBytes)) {
      // Text nested too deeply becomes a null value and malformed text a discarded one, without an
      // exception; both fail the checks below and lead to a new user.
      auto j = engine::JsonNestedDeeperThan(text) ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
      if (!j.is_discarded() && j.is_object() && j.contains("uid") && j["uid"].is_string() &&
          IsHex32(j["uid"].get<std::string>())) {
        ::chmod(path.c_str(), 0600);
        return j["uid"].get<std::string>();
      }
    }
    // Reached by a failed read, bad JSON and a missing or misshapen uid alike. The new id then
    // overwrites the file, so the old identity is gone.
    engine::Log::Warning(fmt::format("The sign-in file {} is unreadable; a new anonymous user is made.", path));
  }
  const std::string uid = RandomHex128();
  std::string why;
  if (!engine::safefile::WriteAtomically(path, nlohmann::json{{"uid", uid}}.dump() + "\n", why)) {
    // An id that could not be stored is withheld, because the next call would make a different
    // one.
    engine::Log::Error(fmt::format("Could not write the sign-in file {}: {}", path, why));
    return std::nullopt;
  }
  return uid;
}

// Reads a flat JSON object of key -> value; non-text values keep their JSON text.
std::map<std::string, std::string> ReadValues(const std::string& path, bool& found) {
  // `found` separates a missing or unusable file from a valid empty object: "{}" gives an empty
  // map with `found` true, which keeps the caller from falling back to its defaults.
  std::map<std::string, std::string> values;
  found = false;
  if (!engine::safefile::Exists(path)) return values;
  std::string text, why;
  if (!engine::safefile::ReadRegular(path, text, why, kMaxFileBytes)) {
    engine::Log::Error(fmt::format("The remote configuration file {} could not be read ({}); it is ignored.", path, why));
    return values;
  }
  found = true;
  auto j = engine::JsonNestedDeeperThan(text) ? nlohmann::json(nlohmann::json::value_t::discarded)
                                              : nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Log::Error(fmt::format("The remote configuration file {} is not a JSON object; it is ignored.", path));
    found = false;
    return values;
  }
  // {"a": "x", "b": 5, "c": true} gives "x", "5" and "true"; a nested object is kept as its
  // compact JSON text.
  for (auto it = j.begin(); it != j.end(); ++it)
    values[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
  return values;
}

// Every service answered on this machine, as the fault plan scripts it.
class LocalBackend : public OnlineBackend {
 public:
  bool InternetReachable() override {
    // A scripted value wins over the machine's real state, in remote mode too; anything but "none"
    // counts as reachable.
    if (auto v = Faults().Get("reachability")) return *v != "none";
    return LocalReachable();
  }
  Task<Unit> Probe() override { return Scripted<Unit>("probe", Unit{}, "HttpError"); }
  Task<DependencyStatus> CheckAndFixDependencies() override {
    DependencyStatus status = DependencyStatus::Available;
    // The entry is read here for a status name and again in Scripted for its timing or failure. A
    // value of "UnavailableUpdating" resolves with that status, while a delay resolves late with
    // Available.
    const FaultOutcome o = Faults().Outcome("dependency");
    if (o.kind == FaultOutcome::Kind::Value) status = ParseStatus(o.raw);
    return Scripted<DependencyStatus>("dependency", status, "DependencyError");
  }
  void DefaultApp() override {}
  void DefaultAuth() override {}
  Task<std::optional<SignInResult>> SignInAnonymously() override {
    const FaultOutcome o = Faults().Outcome("signin");
    std::optional<SignInResult> result;
    if (o.kind == FaultOutcome::Kind::Value && o.raw == "noresult") {
      // no result at all
    } else if (o.kind == FaultOutcome::Kind::Value && o.raw == "nouser") {
      // A result without a user, as opposed to no result at all; callers have to handle both.
      result = SignInResult{};
    } else if (o.kind != FaultOutcome::Kind::Fail && o.kind != FaultOutcome::Kind::Hang) {
      // Skipped for a failure or a hang, so those leave no user file behind. With a delay the file
      // is made now, and if it cannot be written the result carries no user id.
      result = SignInResult{LoadOrCreateUser(LocalFolder())};
    }
    return Scripted<std::optional<SignInResult>>("signin", result, "AuthError");
  }
  void LogAnalyticsEvent(const std::string& name) override {
    ThrowIfFaulted("analytics");
    const std::string path = LocalFolder() + "/analytics.jsonl";
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // One JSON object per line, such as {"name":"start","t":100} with t in whole seconds, so
    // events can be appended without rewriting the file.
    const std::string line =
        nlohmann::json{{"name", name}, {"t", std::chrono::duration_cast<std::chrono::seconds>(now).count()}}.dump() + "\n";
    if (std::string why; !engine::safefile::Append(path, line, why))
      throw std::runtime_error(fmt::format("could not write {}: {}", path, why));
  }

  void RemoteConfigInstance() override { ThrowIfFaulted("rc.instance"); }
  // Both durations are ignored, as each fetch here reads the file again.
  Task<Unit> RemoteConfigSetSettings(long, long) override { return Scripted<Unit>("rc.settings", Unit{}, "RemoteConfigError"); }
  Task<Unit> RemoteConfigFetch() override {
    // The values are read when the fetch is asked for and kept until the activation.
    bool found = false;
    fetched_ = ReadValues(LocalFolder() + "/remote_config.json", found);
    // The packaged defaults replace the local file as a whole and are never merged with it: a key
    // left out of a usable local file reads as "".
    if (!found) fetched_ = ReadValues(engine::Resources::assetsRoot() + "/config/remote_config.default.json", found);
    return Scripted<Unit>("rc.fetch", Unit{}, "RemoteConfigError");
  }
  Task<Unit> RemoteConfigActivate() override {
    Task<Unit> t = Scripted<Unit>("rc.activate", Unit{}, "RemoteConfigError");
    const FaultOutcome o = Faults().Outcome("rc.activate");
    // Copied during the call, so with a delay the new values are readable before the task
    // completes. After a failure or a hang the previously activated values stay.
    if (o.kind != FaultOutcome::Kind::Fail && o.kind != FaultOutcome::Kind::Hang) active_ = fetched_;
    return t;
  }
  std::string RemoteConfigGetString(const std::string& key) override {
    ThrowIfFaulted("rc.getvalue." + key);
    // A scripted value needs neither fetch nor activation and hides the activated one.
    if (auto v = Faults().Get("rc.value." + key)) return *v;
    auto it = active_.find(key);
    return it == active_.end() ? std::string() : it->second;
  }

 protected:
  virtual bool LocalReachable() { return true; }

 private:
  static DependencyStatus ParseStatus(const std::string& name) {
    // Walks the enum by number, which relies on its values being contiguous and UnavailableOther
    // staying last.
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i)
      if (name == DependencyStatusName(static_cast<DependencyStatus>(i))) return static_cast<DependencyStatus>(i);
    engine::Log::Warning(fmt::format("The dependency fault '{}' is no status name; using UnavailableOther.", name));
    return DependencyStatus::UnavailableOther;
  }
  std::map<std::string, std::string> fetched_, active_;
};

// Remote mode: the machine's own reachability and a real HTTPS probe of our server's health
// page. The other services keep their stand-ins until their remote adapters exist.
class RemoteBackend : public LocalBackend {
 public:
  Task<Unit> Probe() override {
    // A scripted probe sends no request, even in remote mode.
    if (Faults().Has("probe")) return LocalBackend::Probe();
    const auto& config = engine::online::ServicesConfig::Current();
    std::string url = config.probeUrl();
    if (url.empty() && !config.backendBaseUrl().empty()) url = config.backendBaseUrl() + "/healthz";
    Promise<Unit> promise;
    // Searching backwards from position 0 makes this a prefix test. An empty address fails it too,
    // so a missing configuration rejects the task and sends nothing.
    if (url.rfind("https://", 0) != 0) {
      promise.Reject(ServiceError{"HttpError", "no https probe address is configured", {}});
      return promise.task();
    }
    // The callback holds its own copy of the promise, since the request finishes after this
    // function has returned.
    engine::online::Http().Get(url, config.probeTimeoutSeconds()).Then(nullptr, [promise](const auto& t) {
      if (t.succeeded())
        promise.Resolve(Unit{});
      else
        promise.Reject(t.error());
    });
    return promise.task();
  }

 protected:
  bool LocalReachable() override { return engine::online::MachineHasNetwork(); }
};

std::shared_ptr<OnlineBackend> g_backend;
// The fetched and activated values go with the object, and the next run chooses again from its own
// configuration.
const bool g_reset = engine::Run::OnReset([] { g_backend.reset(); });

}  // namespace

OnlineBackend& OnlineBackend::Current() {
  if (!g_backend) {
    if (engine::online::ServicesConfig::Current().backendIsRemote())
      g_backend = std::make_shared<RemoteBackend>();
    else
      g_backend = std::make_shared<LocalBackend>();
  }
  return *g_backend;
}

// Do not keep a reference from Current() across this call: the replaced object is destroyed if
// nothing else owns it.
void OnlineBackend::Override(std::shared_ptr<OnlineBackend> backend) { g_backend = std::move(backend); }

std::string OnlineBackend::LocalFolder() {
  std::string sub = engine::online::ServicesConfig::Current().backendDataSubdir();
  // The folder stays inside the data folder whatever the file says.
  if (sub.empty() || sub.find('/') != std::string::npos || sub == "." || sub == "..") sub = "backend";
  const std::string folder = engine::Application::persistentDataPath() + "/" + sub;
  // An existing folder is the normal case and keeps its permissions. Only the last level is
  // created, and after an error the path is still returned, so the later file operations fail and
  // report for themselves.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    engine::Log::Error(fmt::format("Could not create the folder {}: {}", folder, std::strerror(errno)));
  return folder;
}

std::string OnlineBackend::AnonymousUserId() {
  return LoadOrCreateUser(LocalFolder()).value_or(std::string());
}

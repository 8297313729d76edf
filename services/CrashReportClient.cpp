/*
 * Stores crash and error reports as files and posts them to the configured endpoint. The disk
 * comes first: WriteReport saves a report, then Queue reads it back and sends it, and the file is
 * deleted only when the request succeeds. Start checks the endpoint and queues what earlier runs
 * left behind, so a report that failed to go out gets another chance. Reports made before Start
 * are only written, and its folder scan finds them.
 */
#include "services/CrashReportClient.h"

#include <cxxabi.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <typeinfo>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/diag/CrashHandler.h"
#include "engine/online/Http.h"
#include "services/DiagnosticsSettings.h"

namespace fs = std::filesystem;

namespace {

std::string Demangle(const char* name) {
  int status = 0;
  char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  // __cxa_demangle gives null and a non-zero status for a name it can't read; the raw name is used
  // then. Its buffer comes from malloc, hence the free, which accepts null.
  std::string out = status == 0 && plain ? plain : name;
  std::free(plain);
  return out;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // The placeholder stays if the time can't be converted, so a report still gets a usable file
  // name.
  char buf[32] = "unknown-time";
  if (gmtime_r(&now, &tm)) std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool IsReportFile(const fs::path& p) {
  const std::string name = p.filename().string();
  const bool crash = name.rfind(engine::CrashHandler::kPrefix, 0) == 0 && p.extension() == ".txt";
  const bool report = name.rfind("report-", 0) == 0 && p.extension() == ".json";
  return crash || report;
}

// A report holds a stack trace and the last log lines: far less than this.
constexpr std::size_t kMaxReportBytes = 1024 * 1024;

// Errors go to ec instead of being thrown: a folder that doesn't exist yet simply gives an empty
// list.
std::vector<std::string> ReportsIn(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // Only the files themselves: a link planted under a report's name would send whatever it
  // points at to the endpoint.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (fs::is_regular_file(it->symlink_status(ec)) && IsReportFile(it->path())) out.push_back(it->path().string());
  // Directory order is unspecified. Sorting makes the cut to kMaxUploads repeatable, and among the
  // "report-" files the time stamp in the name puts the oldest first.
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

std::string CrashReportClient::Folder() { return engine::Application::persistentDataPath() + "/crashes"; }

void CrashReportClient::Awake() {
  if (endpoint.empty()) endpoint = DiagnosticsSettings::Current().crashReportEndpoint;
}

void CrashReportClient::Start() {
  // From here on WriteReport queues its files itself. Set earlier, a report written before the
  // scan below could be queued twice.
  started_ = true;
  if (endpoint.empty()) return;
  if (!DiagnosticsSettings::IsAllowedEndpoint(endpoint)) {
    engine::Log::Warning(fmt::format("Crash reports are not sent to '{}': only https links are used.", endpoint));
    // Clearing the endpoint also turns off later sends, since Queue returns at once when it is
    // empty.
    endpoint.clear();
    return;
  }
  auto files = ReportsIn(Folder());
  if (files.size() > static_cast<size_t>(kMaxUploads)) files.resize(static_cast<size_t>(kMaxUploads));
  Queue(std::move(files));
}

void CrashReportClient::Queue(const std::vector<std::string>& files) {
  if (endpoint.empty()) return;
  for (const std::string& file : files) {
    std::string body, why;
    if (!engine::safefile::ReadRegular(file, body, why, kMaxReportBytes)) {
      if (engine::safefile::Exists(file))
        engine::Log::Warning(fmt::format("Crash report {} is not sent: {}.", fs::path(file).filename().string(), why));
      continue;  // else gone meanwhile
    }
    const bool json = fs::path(file).extension() == ".json";
    engine::online::HttpRequest request;
    request.method = "POST";
    request.url = endpoint;
    request.headers = {{"Content-Type", json ? "application/json" : "text/plain; charset=utf-8"}};
    request.body = std::move(body);
    request.timeoutSeconds = 10;
    // Only the configured endpoint passed the https check; following a redirect could carry the
    // report to an address that didn't.
    request.followRedirects = false;
    ++inFlight_;
    engine::online::Http().Send(std::move(request)).Then(this, [this, file](const auto& task) {
      --inFlight_;
      const std::string name = fs::path(file).filename().string();
      if (task.succeeded()) {
        // The error code keeps a failed delete from throwing inside the callback; the file then
        // stays and can be sent again.
        std::error_code ec;
        fs::remove(file, ec);
        engine::Log::Info("Crash report sent: " + name);
      } else {
        engine::Log::Warning(
            fmt::format("Crash report {} not sent ({}); it is kept for the next start.", name, task.error().message));
      }
    });
  }
}

std::string CrashReportClient::WriteReport(const std::string& kind, const std::string& message, const std::string& type,
                                           const std::string& trace) {
  engine::Json report;
  report["time"] = UtcStamp();
  report["kind"] = kind;
  report["message"] = message;
  report["exceptionType"] = type;
  report["trace"] = trace;
  report["version"] = engine::Application::version();
  const std::string folder = Folder();
  // The process id and the counter keep names apart when reports share a second: the first two
  // from process 4321 end in "-4321-1.json" and "-4321-2.json".
  const std::string path =
      fmt::format("{}/report-{}-{}-{}.json", folder, UtcStamp(), static_cast<int>(::getpid()), ++written_);
  // Written whole or not at all, so a kill never leaves half a report to be sent.
  std::string why;
  if (!engine::safefile::MakePrivateFolder(folder, why) ||
      !engine::safefile::WriteAtomically(path, report.dump(2) + "\n", why)) {
    engine::Log::Error(fmt::format("Could not write the crash report {}: {}", path, why));
    // An empty path tells the caller that nothing was saved; nothing is queued either.
    return {};
  }
  if (started_) Queue({path});
  return path;
}

std::string CrashReportClient::Send(const std::string& message) { return WriteReport("message", message, "", ""); }

std::string CrashReportClient::Send(const std::exception& exception) {
  // typeid on a reference to a polymorphic type gives the thrown object's real class, such as
  // std::runtime_error, not std::exception. The trace is taken during this call, so it shows where
  // the exception was reported rather than where it was thrown.
  return WriteReport("exception", exception.what(), Demangle(typeid(exception).name()),
                     engine::CrashHandler::StackTraceHere());
}

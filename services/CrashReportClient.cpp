#include "services/CrashReportClient.h"

#include <curl/curl.h>
#include <cxxabi.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/diag/CrashHandler.h"
#include "services/DiagnosticsSettings.h"

namespace fs = std::filesystem;

namespace {

class CurlTransport final : public CrashReportTransport {
 public:
  std::string Post(const std::string& url, const std::string& contentType, const std::string& body) override {
    CURL* curl = curl_easy_init();
    if (!curl) return "could not start an HTTP request";
    curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) return curl_easy_strerror(rc);
    if (status < 200 || status >= 300) return fmt::format("the endpoint answered {}", status);
    return {};
  }
};

std::string Demangle(const char* name) {
  int status = 0;
  char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && plain ? plain : name;
  std::free(plain);
  return out;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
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

std::vector<std::string> ReportsIn(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsReportFile(it->path())) out.push_back(it->path().string());
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

std::shared_ptr<CrashReportTransport> CrashReportTransport::Http() { return std::make_shared<CurlTransport>(); }

CrashReportClient::~CrashReportClient() { JoinUploads(); }

std::string CrashReportClient::Folder() { return engine::Application::persistentDataPath() + "/crashes"; }

void CrashReportClient::Awake() {
  if (endpoint.empty()) endpoint = DiagnosticsSettings::Current().crashReportEndpoint;
  if (!transport) transport = CrashReportTransport::Http();
}

void CrashReportClient::Start() {
  started_ = true;
  if (endpoint.empty()) return;
  if (!DiagnosticsSettings::IsAllowedEndpoint(endpoint)) {
    engine::Log::Warning(fmt::format("Crash reports are not sent to '{}': only https links are used.", endpoint));
    endpoint.clear();
    return;
  }
  auto files = ReportsIn(Folder());
  if (files.size() > static_cast<size_t>(kMaxUploads)) files.resize(static_cast<size_t>(kMaxUploads));
  Queue(std::move(files));
}

void CrashReportClient::OnDestroy() { JoinUploads(); }

bool CrashReportClient::uploading() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->running;
}

void CrashReportClient::JoinUploads() {
  if (worker_.joinable()) worker_.join();
}

void CrashReportClient::Queue(std::vector<std::string> files) {
  if (files.empty() || endpoint.empty()) return;
  {
    std::lock_guard lock(shared_->mutex);
    for (auto& f : files) shared_->queue.push_back(std::move(f));
    if (shared_->running) return;
    shared_->running = true;
  }
  JoinUploads();
  worker_ = std::thread([shared = shared_, transport = transport, url = endpoint] {
    for (;;) {
      std::string file;
      {
        std::lock_guard lock(shared->mutex);
        if (shared->queue.empty()) {
          shared->running = false;
          return;
        }
        file = std::move(shared->queue.front());
        shared->queue.pop_front();
      }
      std::ifstream in(file, std::ios::binary);
      std::stringstream body;
      body << in.rdbuf();
      if (!in) continue;  // gone meanwhile
      const bool json = fs::path(file).extension() == ".json";
      const std::string why = transport->Post(url, json ? "application/json" : "text/plain; charset=utf-8", body.str());
      const std::string name = fs::path(file).filename().string();
      if (why.empty()) {
        std::error_code ec;
        fs::remove(file, ec);
        engine::Log::Info("Crash report sent: " + name);
      } else {
        engine::Log::Warning(fmt::format("Crash report {} not sent ({}); it is kept for the next start.", name, why));
      }
    }
  });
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
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string path =
      fmt::format("{}/report-{}-{}-{}.json", folder, UtcStamp(), static_cast<int>(::getpid()), ++written_);
  const std::string text = report.dump(2) + "\n";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  if (!ok) {
    engine::Log::Error(fmt::format("Could not write the crash report {}: {}", path, std::strerror(errno)));
    return {};
  }
  if (started_) Queue({path});
  return path;
}

std::string CrashReportClient::Send(const std::string& message) { return WriteReport("message", message, "", ""); }

std::string CrashReportClient::Send(const std::exception& exception) {
  return WriteReport("exception", exception.what(), Demangle(typeid(exception).name()),
                     engine::CrashHandler::StackTraceHere());
}

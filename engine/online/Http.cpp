/*
 * Runs each HTTP request through libcurl on a detached thread of its own and settles a promise
 * with the outcome. Send counts the request in the state that client and workers share, Perform
 * does the blocking transfer, and the worker then lowers the count and signals. Shutdown raises
 * the cancel flag, which the progress callback reads to stop transfers, and waits for the count to
 * reach zero. Http keeps one client until ShutdownHttp drops it.
 */
#include "engine/online/Http.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Run.h"

namespace engine::online {

namespace {

// Held by shared_ptr on both sides, so a worker that outlives its client still has valid state.
// The mutex guards active; the two flags are atomic because transfers read them without it.
struct Shared {
  std::mutex mutex;
  std::condition_variable idle;
  int active = 0;
  std::atomic<bool> cancel{false};
  // Set when shutdown stopped waiting: whatever finishes later reports nothing.
  std::atomic<bool> abandoned{false};
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Splits at the first colon: "Content-Type: text/html" is stored as content-type and text/html. A
// line without a colon, such as the usual status line, is skipped, and repeated names stay as
// separate entries.
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
  std::string line(data, size * count);
  const auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    const auto b = value.find_first_not_of(" \t");
    const auto e = value.find_last_not_of(" \t\r\n");
    value = b == std::string::npos ? std::string() : value.substr(b, e - b + 1);
    static_cast<HttpResponse*>(user)->headers.emplace_back(std::move(name), std::move(value));
  }
  return size * count;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Shared*>(user)->cancel.load() ? 1 : 0;
}

void Perform(const HttpRequest& req, Shared& shared, const Promise<HttpResponse>& promise) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    promise.Reject({"HttpError", "Could not start a request", {}});
    return;
  }
  HttpResponse response;
  curl_slist* headers = nullptr;
  for (const auto& [k, v] : req.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, req.followRedirects ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // libcurl reads 0 as no limit, so a limit below one millisecond is raised to 1 instead of
  // truncating to 0.
  if (req.timeoutSeconds > 0)
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, req.timeoutSeconds * 1000.0)));
  // Without this libcurl never calls Progress, and cancel could not stop a transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &shared);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, WriteHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (req.method != "GET") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, req.method.c_str());
    // libcurl keeps a pointer to the body instead of copying it, so req must live until the
    // transfer ends. POST, PUT and PATCH set it even when empty, so they go out with a length of
    // zero.
    if (!req.body.empty() || req.method == "POST" || req.method == "PUT" || req.method == "PATCH") {
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body.data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
    }
  }
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  // Tested after the cleanup so an abandoned request still frees its handle and headers.
  if (shared.abandoned.load()) return;
  // A transfer that succeeded before it noticed the cancel is still judged by its status below.
  if (shared.cancel.load() && rc != CURLE_OK) {
    promise.Reject({"HttpError", "Request cancelled", {}});
  } else if (rc != CURLE_OK) {
    promise.Reject({"HttpError", curl_easy_strerror(rc), {}});
  } else if (req.failOnHttpError && response.status >= 400) {
    promise.Reject({"HttpError", fmt::format("HTTP {}", response.status), {}});
  } else {
    promise.Resolve(std::move(response));
  }
}

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient() : shared_(std::make_shared<Shared>()) {
    static const bool once = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)once;
  }
  ~CurlHttpClient() override { Shutdown(2.0); }

  Task<HttpResponse> Send(HttpRequest request) override {
    Promise<HttpResponse> promise;
    if (shared_->cancel.load()) {
      promise.Reject({"HttpError", "Request cancelled", {}});
      return promise.task();
    }
    {
      // Counted before the thread starts, so a Shutdown in between waits for it too.
      std::lock_guard lock(shared_->mutex);
      ++shared_->active;
    }
    auto shared = shared_;
    std::thread([shared, promise, request = std::move(request)] {
      // Perform is done with the promise before the count drops, so a zero count means no outcome
      // is pending.
      Perform(request, *shared, promise);
      std::lock_guard lock(shared->mutex);
      --shared->active;
      shared->idle.notify_all();
    }).detach();
    return promise.task();
  }

  void Shutdown(double limitSeconds) override {
    shared_->cancel = true;
    std::unique_lock lock(shared_->mutex);
    const bool done = shared_->idle.wait_for(lock, std::chrono::duration<double>(limitSeconds),
                                             [&] { return shared_->active == 0; });
    if (!done) shared_->abandoned = true;
    if (!done)
      Log::Warning(fmt::format("{} HTTP request(s) did not stop within {:.1f} s; leaving them behind.",
                               shared_->active, limitSeconds));
  }

 private:
  std::shared_ptr<Shared> shared_;
};

std::shared_ptr<HttpClient> g_client;
const bool g_reset = Run::OnReset([] { ShutdownHttp(); });

}  // namespace

std::shared_ptr<HttpClient> MakeCurlHttpClient() { return std::make_shared<CurlHttpClient>(); }

// A client that was shut down stays cancelled, so after ShutdownHttp the next call here makes a
// new one.
HttpClient& Http() {
  if (!g_client) g_client = MakeCurlHttpClient();
  return *g_client;
}

void ShutdownHttp(double limitSeconds) {
  if (!g_client) return;
  g_client->Shutdown(limitSeconds);
  g_client.reset();
}

}  // namespace engine::online

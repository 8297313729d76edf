#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/online/Task.h"

namespace engine::online {

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Whole-request limit in seconds; 0 = none (the request can still be cancelled).
  double timeoutSeconds = 30;
  // An answer with status 400 or more fails the task with the message "HTTP <code>".
  bool failOnHttpError = true;
  bool followRedirects = true;
};

struct HttpResponse {
  long status = 0;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
};

// Asynchronous HTTP. The task completes on the main thread (through the dispatcher); a transport
// failure fails it with the transport's own text (e.g. "Couldn't connect to server", "Timeout was
// reached"). TLS peer and host verification are always on.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual Task<HttpResponse> Send(HttpRequest request) = 0;
  Task<HttpResponse> Get(const std::string& url, double timeoutSeconds = 30) {
    HttpRequest r;
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r));
  }
  // Aborts every request in flight (their tasks fail with "Request cancelled") and waits for the
  // workers at most `limitSeconds`. Later requests fail at once.
  virtual void Shutdown(double limitSeconds = 2.0) = 0;
};

// The libcurl client: one worker thread per request, so a hung request never holds up another.
// Shut down on destruction.
std::shared_ptr<HttpClient> MakeCurlHttpClient();

// The client of this run, made on first use; shut down by ShutdownHttp() (the executable calls it
// at exit, so a hung request never blocks quitting) and when the run is reset.
HttpClient& Http();
void ShutdownHttp(double limitSeconds = 2.0);

}  // namespace engine::online

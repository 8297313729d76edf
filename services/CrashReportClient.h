#pragma once
#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"

// How a crash report leaves the machine. The client sends through one; tests hand it their own.
class CrashReportTransport {
 public:
  virtual ~CrashReportTransport() = default;
  // Sends one report; empty when the endpoint took it, else why not. Runs on a worker thread.
  virtual std::string Post(const std::string& url, const std::string& contentType, const std::string& body) = 0;
  // An HTTP POST through libcurl, with short time-outs.
  static std::shared_ptr<CrashReportTransport> Http();
};

// The crash-report client of the start-up scene. Reports of caught errors and messages are files
// in the "crashes" folder of the data folder, beside the reports of fatal signals; when an
// endpoint is configured, the reports of earlier runs are sent to it at start and removed once
// it took them (a report that could not be sent waits for the next start).
class CrashReportClient : public engine::Behaviour {
 public:
  CrashReportClient() = default;
  ~CrashReportClient() override;

  // The folder of the run's reports.  Reports are "crash-*.txt" (fatal signals) and
  // "report-*.json" (sent by code).
  static std::string Folder();

  // A report made of a message; returns the report's file, empty when it could not be written.
  std::string Send(const std::string& message);
  // A report made of a caught exception: its type, message and the stack where it is reported.
  std::string Send(const std::exception& exception);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Empty: the configured endpoint of the diagnostics settings.
  std::string endpoint;
  std::shared_ptr<CrashReportTransport> transport;
  // At most this many reports are sent at one start.
  static constexpr int kMaxUploads = 10;

  // True while reports of earlier runs are being sent.
  bool uploading() const;
  // Waits for the sending to end (OnDestroy does it too).
  void JoinUploads();

 private:
  std::string WriteReport(const std::string& kind, const std::string& message, const std::string& type,
                          const std::string& trace);
  void Queue(std::vector<std::string> files);
  struct Shared {
    std::mutex mutex;
    std::deque<std::string> queue;
    bool running = false;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::thread worker_;
  bool started_ = false;
  int written_ = 0;
};

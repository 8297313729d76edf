#pragma once
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Component.h"

// The crash-report client of the start-up scene. Reports of caught errors and messages are files
// in the "crashes" folder of the data folder, beside the reports of fatal signals. When an
// endpoint is configured, the reports of earlier runs are sent to it at start, and new ones as
// they are written; each is removed once the endpoint took it, else it waits for the next start.
class CrashReportClient : public engine::Behaviour {
 public:
  CrashReportClient() = default;

  // The folder of the run's reports.  Reports are "crash-*.txt" (fatal signals) and
  // "report-*.json" (sent by code).
  static std::string Folder();

  // A report made of a message; returns the report's file, empty when it could not be written.
  std::string Send(const std::string& message);
  // A report made of a caught exception: its type, message and the stack where it is reported.
  std::string Send(const std::exception& exception);

  void Awake() override;
  void Start() override;

  // Empty: the configured endpoint of the diagnostics settings.
  std::string endpoint;
  // At most this many reports are sent at one start.
  static constexpr int kMaxUploads = 10;

  // True while reports are on their way.
  bool uploading() const { return inFlight_ > 0; }

 private:
  std::string WriteReport(const std::string& kind, const std::string& message, const std::string& type,
                          const std::string& trace);
  void Queue(const std::vector<std::string>& files);
  int inFlight_ = 0;
  bool started_ = false;
  int written_ = 0;
};

#pragma once
#include <string>

// The diagnostics switches of the services configuration ("services.json"): section
// "diagnostics" with "logViewer" and "crashTestReports", section "crash" with "endpoint". Every
// one is off by default: a player's machine runs no program and sends nothing unless told to.
struct DiagnosticsSettings {
  // The program that opens a saved log file ("xdg-open", or a path); empty: none is started.
  std::string logViewer;
  // Sends the two crash-service test reports at start-up.
  bool crashTestReports = false;
  // Where crash reports are sent (https, or http to this machine only); empty: they stay local.
  std::string crashReportEndpoint;

  // The run's settings, read from the services configuration on first use.
  static const DiagnosticsSettings& Current();
  // Replaces the run's settings (tests; the run's reset forgets it).
  static void Override(const DiagnosticsSettings& settings);
  // True for an endpoint the reports may go to.
  static bool IsAllowedEndpoint(const std::string& url);

 private:
  static DiagnosticsSettings FromConfig();
};

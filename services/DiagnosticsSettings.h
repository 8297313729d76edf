#pragma once
#include <memory>
#include <string>

#include "engine/assets/Resources.h"

// The diagnostics switches of a build, from the data asset "Diagnostics". Every one is off by
// default: a player's machine runs no program and sends nothing unless the build says so.
struct DiagnosticsSettings {
  // The program that opens a saved log file ("xdg-open", or a path); empty: none is started.
  std::string logViewer;
  // Sends the two crash-service test reports at start-up.
  bool crashTestReports = false;
  // Where crash reports are sent (https, or http to this machine only); empty: they stay local.
  std::string crashReportEndpoint;

  static std::shared_ptr<DiagnosticsSettings> FromJson(const engine::Json& json);
  // The run's settings: the asset, or the defaults when it is missing or broken.
  static const DiagnosticsSettings& Current();
  // Replaces the run's settings (tests; the run's reset puts the asset back).
  static void Override(const DiagnosticsSettings& settings);
  // True for an endpoint the reports may go to.
  static bool IsAllowedEndpoint(const std::string& url);
};

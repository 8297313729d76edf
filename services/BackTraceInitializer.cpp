#include "services/BackTraceInitializer.h"

#include <stdexcept>

#include "engine/core/FindObjects.h"
#include "engine/core/Log.h"
#include "services/DiagnosticsSettings.h"

void BackTraceInitializer::Start() {
  // The test reports would land in the real crash service on every start of a player's game.
  if (!DiagnosticsSettings::Current().crashTestReports) return;
  if (!backtraceClient) backtraceClient = engine::FindObjectOfType<CrashReportClient>();
  CrashReportClient* client = backtraceClient.get();
  if (!client) {
    engine::Log::Error("BackTraceInitializer: there is no crash-report client in the loaded scenes.");
    return;
  }
  client->Send("Manual log message from script");
  try {
    throw std::runtime_error("This is a test exception.");
  } catch (const std::exception& e) {
    client->Send(e);
  }
}

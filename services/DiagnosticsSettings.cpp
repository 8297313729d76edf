/*
 * Keeps one set of diagnostics settings per run. Current reads the services configuration on first
 * use, Override puts other settings in its place, and a run reset drops them so that the next call
 * reads again. An endpoint from the configuration is checked before it is kept, while overriding
 * settings are stored as given.
 */
#include "services/DiagnosticsSettings.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/online/ServicesConfig.h"

namespace {
std::optional<DiagnosticsSettings> g_override;
const bool g_reset = engine::Run::OnReset([] { g_override.reset(); });
}  // namespace

DiagnosticsSettings DiagnosticsSettings::FromConfig() {
  const auto& config = engine::online::ServicesConfig::Current();
  DiagnosticsSettings s;
  s.logViewer = config.String("diagnostics.logViewer", "");
  s.crashTestReports = config.Bool("diagnostics.crashTestReports", false);
  const std::string endpoint = config.String("crash.endpoint", "");
  if (endpoint.empty() || IsAllowedEndpoint(endpoint))
    s.crashReportEndpoint = endpoint;
  else
    engine::Log::Warning(fmt::format("Crash reports are not sent to '{}': only https links are used.", endpoint));
  return s;
}

const DiagnosticsSettings& DiagnosticsSettings::Current() {
  if (!g_override) g_override = FromConfig();
  // The reference points into the kept settings: a later Override changes what its holder sees,
  // and a reset ends its use.
  return *g_override;
}

void DiagnosticsSettings::Override(const DiagnosticsSettings& settings) { g_override = settings; }

bool DiagnosticsSettings::IsAllowedEndpoint(const std::string& url) {
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0 && url.size() > std::string(p).size(); };
  if (starts("https://")) return true;
  // Plain http only to this machine (a local collector, the tests' server).
  return starts("http://127.0.0.1:") || starts("http://127.0.0.1/") || starts("http://localhost:") ||
         starts("http://localhost/");
}

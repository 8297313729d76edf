#include "services/DiagnosticsSettings.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Run.h"

namespace {
std::optional<DiagnosticsSettings> g_override;
const bool g_reset = engine::Run::OnReset([] { g_override.reset(); });

void Bad(const std::string& key, const char* expected) {
  engine::Log::Warning(fmt::format("Diagnostics: \"{}\" should be {}; it stays off.", key, expected));
}
}  // namespace

std::shared_ptr<DiagnosticsSettings> DiagnosticsSettings::FromJson(const engine::Json& json) {
  auto s = std::make_shared<DiagnosticsSettings>();
  if (!json.is_object()) {
    Bad("(the asset)", "an object");
    return s;
  }
  for (const auto& [key, v] : json.items()) {
    if (key == "logViewer") {
      if (v.is_string()) s->logViewer = v.get<std::string>(); else Bad(key, "a program name");
    } else if (key == "crashTestReports") {
      if (v.is_boolean()) s->crashTestReports = v.get<bool>(); else Bad(key, "true or false");
    } else if (key == "crashReportEndpoint") {
      if (v.is_string() && (v.get<std::string>().empty() || IsAllowedEndpoint(v.get<std::string>())))
        s->crashReportEndpoint = v.get<std::string>();
      else
        Bad(key, "an https link");
    }
  }
  return s;
}

const DiagnosticsSettings& DiagnosticsSettings::Current() {
  if (g_override) return *g_override;
  static const DiagnosticsSettings defaults;
  if (auto asset = engine::Resources::Load<DiagnosticsSettings>("Diagnostics")) return *asset;
  return defaults;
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

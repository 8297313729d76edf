#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cstdio>
#include <vector>

namespace engine {

namespace {
struct Entry {
  int id;
  Log::Listener fn;
};
std::vector<Entry>& Listeners() {
  static std::vector<Entry> listeners;
  return listeners;
}
int g_nextId = 1;
bool g_stderr = false;
bool g_inWrite = false;

const char* Label(LogType t) {
  switch (t) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Exception: return "exception";
  }
  return "?";
}

std::string Trace(const std::source_location& w) {
  return fmt::format("at {} ({}:{})", w.function_name(), w.file_name(), w.line());
}
}  // namespace

void Log::Info(std::string_view text, std::source_location where) { Write(LogType::Info, text, Trace(where)); }
void Log::Warning(std::string_view text, std::source_location where) { Write(LogType::Warning, text, Trace(where)); }
void Log::Error(std::string_view text, std::source_location where) { Write(LogType::Error, text, Trace(where)); }
void Log::Exception(std::string_view text, std::source_location where) {
  Write(LogType::Exception, text, Trace(where));
}

std::string Log::EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
      // The C1 controls (U+0080 to U+009F) steer terminals as the C0 ones do.
      out += fmt::format("\\u{:04x}", next);
      ++i;
    } else if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) {
      out += fmt::format("\\x{:02x}", c);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

void Log::Write(LogType type, std::string_view rawText, std::string_view stackTrace) {
  // Lines carry names and file contents from outside; none may drive the terminal or a viewer.
  const std::string t = EscapeControls(rawText);
  if (g_stderr) std::fprintf(stderr, "[%s] %s\n", Label(type), t.c_str());
  // A listener that logs must not recurse into itself.
  if (g_inWrite) return;
  g_inWrite = true;
  const std::string s(stackTrace);
  auto snapshot = Listeners();
  for (auto& e : snapshot) e.fn(t, s, type);
  g_inWrite = false;
}

int Log::Subscribe(Listener listener) {
  Listeners().push_back({g_nextId, std::move(listener)});
  return g_nextId++;
}

void Log::Unsubscribe(int id) {
  auto& l = Listeners();
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->id == id) {
      l.erase(it);
      return;
    }
}

void Log::SetStderr(bool on) { g_stderr = on; }
bool Log::stderrEnabled() { return g_stderr; }
void Log::ResetListeners() { Listeners().clear(); }

}  // namespace engine

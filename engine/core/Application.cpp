/*
 * Holds the program's identity, data folder, quit flag and headless flag in file-level state
 * shared by the static methods. The data folder is resolved and created on the first request, then
 * remembered until the identity or the override changes. Links pass the URL check before they
 * reach StartProgram, where a replacement launcher takes precedence over the real one.
 */
#include "engine/core/Application.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/SafeFile.h"
#include "engine/diag/ProgramLauncher.h"

namespace engine {

namespace {
std::string g_folder = "engine-app";
std::string g_version = "0.0.0";
std::string g_override;
std::string g_resolved;
bool g_quit = false;
bool g_headless = true;
Application::Launcher g_launcher;
// The variable exists for its initialiser, which registers the reset at static initialisation. It
// must stay below g_launcher, so that the launcher is constructed first.
const bool g_launcherReset = Run::OnReset([] { g_launcher = nullptr; });

// A variable that is set but empty counts as unset. With no XDG_DATA_HOME and HOME=/home/user, the
// default folder name gives /home/user/.local/share/engine-app.
std::string DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return (base / g_folder).string();
}
}  // namespace

void Application::SetIdentity(const std::string& appFolderName, const std::string& version) {
  g_folder = appFolderName;
  g_version = version;
  g_resolved.clear();
}

std::string Application::persistentDataPath() {
  if (g_resolved.empty()) {
    // Trailing slashes are cut, so "/data//" becomes "/data", but a lone "/" is kept.
    std::string path = g_override.empty() ? DefaultDataPath() : g_override;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (std::string why; !safefile::MakePrivateFolder(path, why))
      Log::Error(fmt::format("Could not create the data folder {}: {}", path, why));
    // Remembered even when creation failed, so the error is logged once and not on each call;
    // setting the path or identity again causes a new try.
    g_resolved = path;
  }
  return g_resolved;
}

void Application::SetPersistentDataPath(const std::string& path) {
  g_override = path;
  g_resolved.clear();
}

std::string Application::version() { return g_version; }

void Application::Quit() { g_quit = true; }
bool Application::isQuitRequested() { return g_quit; }
void Application::ClearQuitRequest() { g_quit = false; }

bool Application::isHeadless() { return g_headless; }
void Application::SetHeadless(bool headless) { g_headless = headless; }

bool Application::IsOpenableURL(const std::string& url) {
  auto startsWith = [&](const char* scheme) {
    const size_t n = std::strlen(scheme);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  // Bytes above 0x7f pass, so UTF-8 text in a link is accepted.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

void Application::OpenURL(const std::string& url) {
  if (!IsOpenableURL(url)) {
    Log::Warning(fmt::format("Not opening '{}': only http and https links are opened.", url));
    return;
  }
  Log::Info(fmt::format("Open URL: {}", url));
  // With a launcher set, a headless run goes on, so the replacement still sees the request.
  if (g_headless && !g_launcher) return;
  if (!StartProgram({"xdg-open", url})) Log::Warning(fmt::format("Could not open {}", url));
}

bool Application::StartProgram(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return false;
  if (g_launcher) return g_launcher(argv);
  // The real launcher takes the program and its arguments apart, and an empty answer means it
  // started.
  const std::string why = ProgramLauncher::Start(argv.front(), {argv.begin() + 1, argv.end()});
  if (!why.empty()) Log::Warning(fmt::format("Could not start {}: {}", argv.front(), why));
  return why.empty();
}

void Application::SetProgramLauncher(Launcher launcher) { g_launcher = std::move(launcher); }

}  // namespace engine

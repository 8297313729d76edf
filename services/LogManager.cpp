#include "services/LogManager.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Run.h"
#include "engine/core/SafeFile.h"
#include "engine/diag/ProgramLauncher.h"
#include "services/DiagnosticsSettings.h"

std::deque<std::string> LogManager::logMessages;
std::string LogManager::logFilePath;

namespace {
size_t g_bytes = 0;
bool g_truncated = false;  // the list starts with the marker
const bool g_reset = engine::Run::OnReset([] {
  LogManager::logMessages.clear();
  LogManager::logFilePath.clear();
  g_bytes = 0;
  g_truncated = false;
});
}  // namespace

void LogManager::Awake() {
  logFilePath = (std::filesystem::path(engine::Application::persistentDataPath()) / fileName).string();
  // Logged before listening, so the first instance does not capture it.
  engine::Log::Info("Log file will be saved to: " + logFilePath);
  subscription_ = engine::Log::Subscribe(
      [this](const std::string& text, const std::string& trace, engine::LogType type) { HandleLog(text, trace, type); });
}

void LogManager::OnDestroy() {
  if (subscription_) engine::Log::Unsubscribe(subscription_);
  subscription_ = 0;
}

void LogManager::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) {
  Append("[" + logString);
  if (type == engine::LogType::Error || type == engine::LogType::Warning || type == engine::LogType::Exception)
    Append("StackTrace: " + stackTrace);
}

void LogManager::Append(std::string entry) {
  g_bytes += entry.size();
  logMessages.push_back(std::move(entry));
  if (logMessages.size() <= kMaxEntries && g_bytes <= kMaxBytes) return;
  if (!g_truncated) {
    g_truncated = true;
    logMessages.emplace_front(kTruncated);
    g_bytes += logMessages.front().size();
  }
  // Drop the oldest after the marker, but never the entry just added.
  while ((logMessages.size() > kMaxEntries || g_bytes > kMaxBytes) && logMessages.size() > 2) {
    g_bytes -= logMessages[1].size();
    logMessages.erase(logMessages.begin() + 1);
  }
}

void LogManager::SaveLogsToFile() {
  try {
    if (logFilePath.empty()) throw std::runtime_error("no log file path (no LogManager has woken)");
    std::string text;
    for (const std::string& line : logMessages) {
      text += line;
      text += '\n';
    }
    // Through a fresh temporary file that is never a planted link, renamed over the old log;
    // the log names the player, so only this user may read it.
    std::string why;
    if (!engine::safefile::WriteAtomically(logFilePath, text, why, 0600))
      throw std::runtime_error(logFilePath + ": " + why);
    engine::Log::Info("Logs saved to " + logFilePath);
    const std::string& viewer = DiagnosticsSettings::Current().logViewer;
    if (!viewer.empty()) {
      const std::string refused = engine::ProgramLauncher::Start(viewer, {logFilePath});
      if (!refused.empty()) throw std::runtime_error("could not start " + viewer + ": " + refused);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Failed to save logs: ") + e.what());
  }
}

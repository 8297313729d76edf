#include "services/LogManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Run.h"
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

[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void WriteAll(int fd, const std::string& text, const std::string& path) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(path);
    }
    done += static_cast<size_t>(n);
  }
}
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
    // Logging while writing appends to the list: write what was there when the save began.
    const std::vector<std::string> snapshot(logMessages.begin(), logMessages.end());
    if (logFilePath.empty()) throw std::runtime_error("no log file path (no LogManager has woken)");
    const std::string temp = logFilePath + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) Fail(temp);
    try {
      // A temporary file left by an older run may have other rights; the log names the player.
      if (::fchmod(fd, 0600) != 0) Fail(temp);
      std::string text;
      for (const std::string& line : snapshot) {
        text += line;
        text += '\n';
        if (text.size() >= (1u << 16)) {
          WriteAll(fd, text, temp);
          text.clear();
        }
      }
      WriteAll(fd, text, temp);
      if (::fsync(fd) != 0) Fail(temp);
    } catch (...) {
      ::close(fd);
      ::unlink(temp.c_str());
      throw;
    }
    if (::close(fd) != 0) {
      ::unlink(temp.c_str());
      Fail(temp);
    }
    if (::rename(temp.c_str(), logFilePath.c_str()) != 0) {
      const int err = errno;
      ::unlink(temp.c_str());
      errno = err;
      Fail(logFilePath);
    }
    engine::Log::Info("Logs saved to " + logFilePath);
    const std::string& viewer = DiagnosticsSettings::Current().logViewer;
    if (!viewer.empty()) {
      const std::string why = engine::ProgramLauncher::Start(viewer, {logFilePath});
      if (!why.empty()) throw std::runtime_error("could not start " + viewer + ": " + why);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Failed to save logs: ") + e.what());
  }
}

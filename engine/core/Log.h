#pragma once
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The kinds of line, numbered as the engine's log has always numbered them.
enum class LogType { Error = 0, Assertion = 1, Warning = 2, Info = 3, Exception = 4 };

// The engine's log: the game's fixed messages go here, listeners see every line with its trace.
// Listeners run on the main thread only: a line logged on another thread is echoed to stderr at
// once and reaches the listeners at the start of the next frame.
class Log {
 public:
  using Listener = std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

  static void Info(std::string_view text, std::source_location where = std::source_location::current());
  static void Warning(std::string_view text, std::source_location where = std::source_location::current());
  static void Error(std::string_view text, std::source_location where = std::source_location::current());
  static void Exception(std::string_view text, std::source_location where = std::source_location::current());
  static void Assert(std::string_view text, std::source_location where = std::source_location::current());
  static void Write(LogType type, std::string_view text, std::string_view stackTrace);
  // The text with control characters (but for new line and tab) written as \xNN or \uNNNN.
  static std::string EscapeControls(std::string_view text);

  // Listeners belong to the current run and are dropped when it is reset.
  static int Subscribe(Listener listener);
  static void Unsubscribe(int id);

  // Echo every line to stderr (the --log-stderr switch); survives run resets.
  static void SetStderr(bool on);
  static bool stderrEnabled();
  static void ResetListeners();

  // The last lines logged (oldest first, at most kRecentLines, kept across run resets) for the
  // crash report. Copies, under a lock.
  static constexpr int kRecentLines = 40;
  static std::vector<std::string> RecentLines();
  // Writes the recent lines to a file descriptor without taking the lock or allocating: for a
  // fatal-signal handler, where the lock may be held by the thread that crashed.
  static void WriteRecentLinesUnsafe(int fd);
  static const char* Label(LogType type);
};

}  // namespace engine

#pragma once
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Info, Warning, Error, Exception };

// The engine's log: the game's fixed messages go here, listeners see every line with its trace.
class Log {
 public:
  using Listener = std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

  static void Info(std::string_view text, std::source_location where = std::source_location::current());
  static void Warning(std::string_view text, std::source_location where = std::source_location::current());
  static void Error(std::string_view text, std::source_location where = std::source_location::current());
  static void Exception(std::string_view text, std::source_location where = std::source_location::current());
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
};

}  // namespace engine

#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

// Collects every line the game logs, from the moment it wakes, and writes them to "Logs.txt" in
// the data folder on request. The lines are shared by every instance and outlive scene loads.
class LogManager : public engine::Behaviour {
 public:
  LogManager() = default;

  // The captured entries in arrival order: "[" + the message, and after an error, a warning or an
  // exception a further "StackTrace: " + the trace. The oldest go first once the list passes
  // kMaxEntries entries or kMaxBytes of text; the list then starts with one kTruncated entry.
  static std::deque<std::string> logMessages;
  static std::string logFilePath;
  std::string fileName = "Logs.txt";

  static constexpr size_t kMaxEntries = 20000;
  static constexpr size_t kMaxBytes = 4u << 20;
  static constexpr const char* kTruncated = "[log truncated]";

  void Awake() override;
  void OnDestroy() override;
  void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);
  // Writes the file (through a temporary file, readable by its owner only), logs where, and opens
  // it in the viewer program of the diagnostics settings, if one is set.
  void SaveLogsToFile();

 private:
  static void Append(std::string entry);
  int subscription_ = 0;
};

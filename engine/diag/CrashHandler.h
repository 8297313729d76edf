#pragma once
#include <string>

namespace engine {

// On a fatal signal (segmentation fault, abort, bus error, floating-point exception, illegal
// instruction) writes a report into a folder: the game's version, the signal, a symbolised stack
// trace of the faulting thread and the last log lines. Then the process ends with that signal,
// as it would have without the handler.
class CrashHandler {
 public:
  // Installs the handlers; the folder is made when the first report is written.
  static void Install(const std::string& folder, const std::string& version);
  static bool installed();
  // The calling thread's stack, symbolised, one frame a line (for reports of caught errors).
  static std::string StackTraceHere();
  // The report files are named "crash-<UTC time>-<process id>.txt".
  static constexpr const char* kPrefix = "crash-";
};

}  // namespace engine

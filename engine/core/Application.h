#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What the running program is and where it keeps its files.
class Application {
 public:
  // Names the folder under the user's data directory; set once by the executable.
  static void SetIdentity(const std::string& appFolderName, const std::string& version);
  // The persistent data folder without a trailing '/'; created on first use.
  static std::string persistentDataPath();
  // Overrides the folder (the --data-dir switch and tests).
  static void SetPersistentDataPath(const std::string& path);
  static std::string version();

  // Ends the run at the end of this frame, through the orderly path.
  static void Quit();
  static bool isQuitRequested();
  static void ClearQuitRequest();

  static bool isHeadless();
  static void SetHeadless(bool headless);
  // Opens a link in the user's browser by starting "xdg-open" with the link as one argument,
  // never through a shell; logged, and only logged when headless. Anything but a non-empty
  // http or https link is refused with a warning.
  static void OpenURL(const std::string& url);
  // Starts a program from an argument vector (argv[0] is looked up in PATH) without a shell and
  // without waiting for it; the child is reaped when it ends. Returns whether it started.
  static bool StartProgram(const std::vector<std::string>& argv);
  // Replaces what StartProgram does, also when headless (tests watch what would be started);
  // an empty function puts the real one back. A new run puts it back too.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  static void SetProgramLauncher(Launcher launcher);
  // True for an http:// or https:// link without blanks or control characters.
  static bool IsOpenableURL(const std::string& url);
};

}  // namespace engine

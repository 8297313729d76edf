#pragma once
#include <string>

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
  // Opens a link in the user's browser (argument vector, never a shell); logged when headless.
  // Anything but a non-empty http or https link is refused with a warning.
  static void OpenURL(const std::string& url);
  // True for an http:// or https:// link without blanks or control characters.
  static bool IsOpenableURL(const std::string& url);
};

}  // namespace engine

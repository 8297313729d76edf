#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// A version as the gate reads it: two to four dotted whole numbers.
struct AppVersion {
  std::vector<long long> parts;
  // Strict: ASCII digits and dots only (no blanks, signs or suffixes), 2 to 4 parts, each
  // 0..2147483647, at most 64 characters. Gives nothing and sets `error` otherwise.
  static std::optional<AppVersion> Parse(const std::string& text, std::string* error);
  // -1, 0, 1; an absent part is lower than any present one (1.2 < 1.2.0 < 1.2.0.0).
  static int Compare(const AppVersion& a, const AppVersion& b);
};

// Keeps the game from running when a newer version has been published: compares the app's
// version with the latest one in the remote configuration, then either opens the update popup
// (its button goes to the store and quits) or lets the loading bar take the player on.
class AppVersionChecker : public engine::Behaviour {
 public:
  AppVersionChecker() = default;

  // The first live one.
  static AppVersionChecker* Instance();

  std::string currentAppVersion;
  bool autoCheckOnStart = true;
  float checkDelay = 2.f;
  engine::Ref<engine::GameObject> updatePopup;
  engine::Ref<engine::Button> updateButton;
  bool showDebugLogs = true;
  engine::Event<> OnUpdateRequired;
  engine::Event<> OnVersionCheckComplete;
  // The store page, read when the update button is pressed (the run-time state's global
  // settings hold it; the start-up scene ties it in).
  std::function<std::string()> storeLink;
  // Shows the store page in the popup, so it can be copied when no browser opens.
  engine::Ref<engine::Text> storeLinkText;

  bool IsUpdateRequired() const { return isUpdateRequired_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CheckVersionInit();
  void CheckVersion();
  void ForceCheckVersion() { CheckVersion(); }
  void ShowUpdatePopupManually();
  void HideUpdatePopup();
  void ShowUpdatePopup();
  void OnUpdateButtonClicked();
  // Stops pending checks so the start-up can run again.
  void ResetForRetry();

  // True exactly when `current` is older than `latest`; an empty side is false, an unparsable
  // one logs "Error comparing versions: ..." and is false.
  static bool IsVersionLower(const std::string& current, const std::string& latest);

 private:
  engine::Routine DelayedCheck(float seconds);
  engine::Routine PerformVersionCheck();
  engine::Routine QuitAfter(float seconds);
  void Info(const std::string& text) const;
  bool isUpdateRequired_ = false;
};

#pragma once
#include <memory>
#include <string>

#include "data/PlatformType.h"
#include "engine/assets/Resources.h"

// The build-wide settings asset ("GlobalSettings"): platform kind, pointer sensitivities, web
// links, a master volume and a switch for its own log lines.
class GlobalSettings {
 public:
  GlobalSettings() = default;

  // PC on a desktop; Mobile switches the match to the touch layout.
  PlatformType currentPlatform = PlatformType::PC;
  MobilePlatformType currentMobilePlatform = MobilePlatformType::Android;
  float mobileSensitivity = 1.f;
  float pcMouseSensitivity = 2.f;
  std::string privacyPolicyLink;
  std::string termsAndConditionLink;
  std::string customerSupportLink;
  std::string iOSMoreGamesLinks;
  // Nothing reads it.
  std::string thisGameLinkIos;
  std::string androidMoreGamesLinks;
  // The store page the update popup opens.
  std::string thisGameLinkAndriod;
  // 0..1; nothing reads it.
  float masterVolume = 1.f;
  bool enableDebugLogs = true;

  // The pointer sensitivity of the current platform.
  float GetSensitivity() const;
  // The more-games page of the current platform; empty on PC, where none is set.
  const std::string& GetMoreGamesLinks() const;
  // Logs "[GlobalSettings] " + message while enableDebugLogs is set.
  void Log(const std::string& message) const;

  // Reads the asset; unknown keys and bad values are logged and keep the defaults above.
  static std::shared_ptr<GlobalSettings> FromJson(const engine::Json& json);

 private:
  // Never set: a PC build has no more-games page.
  std::string moreGamesLinks;

  void SetMobilePlatform();
  void SetPCPlatform();
  void SetIOSPlatform();
  void SetAndroidPlatform();
};

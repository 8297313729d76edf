/*
 * Builds the settings object from JSON and answers the questions that depend on the platform.
 * FromJson starts from an object holding the defaults and overwrites a field only when its key is
 * present and its value passes the check of the matching reader. A bad entry therefore costs one
 * warning and one default, never the whole asset.
 */
#include "data/GlobalSettings.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace {

// Only reports; the default survives because the readers leave their output untouched on this
// path.
void Bad(const std::string& key, const char* expected) {
  engine::Log::Warning(fmt::format("GlobalSettings: \"{}\" should be {}; the default is kept.", key, expected));
}

// No setting of the game needs a number this large; a larger one is a broken file.
constexpr double kLimit = 1e6;

void ReadFloat(const engine::Json& v, const std::string& key, float& out) {
  // The type test comes first, since the number is fetched only once it is known to be one. The
  // bound applies to both signs and includes the limit: 1000000 and -1000000 pass, 1000001 is
  // refused.
  if (v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= kLimit)
    out = static_cast<float>(v.get<double>());
  else
    Bad(key, "a number");
}

void ReadText(const engine::Json& v, const std::string& key, std::string& out) {
  if (v.is_string())
    out = v.get<std::string>();
  else
    Bad(key, "a string");
}

void ReadBool(const engine::Json& v, const std::string& key, bool& out) {
  if (v.is_boolean())
    out = v.get<bool>();
  else
    Bad(key, "true or false");
}

}  // namespace

float GlobalSettings::GetSensitivity() const {
  // Every platform other than PC takes the mobile value.
  return currentPlatform == PlatformType::PC ? pcMouseSensitivity : mobileSensitivity;
}

const std::string& GlobalSettings::GetMoreGamesLinks() const {
  // PC is decided first, so the phone store matters only on Mobile. The result refers to a member
  // and is valid only as long as these settings live.
  if (currentPlatform == PlatformType::PC) return moreGamesLinks;
  return currentMobilePlatform == MobilePlatformType::Android ? androidMoreGamesLinks : iOSMoreGamesLinks;
}

void GlobalSettings::Log(const std::string& message) const {
  if (enableDebugLogs) engine::Log::Info("[GlobalSettings] " + message);
}

void GlobalSettings::SetMobilePlatform() {
  currentPlatform = PlatformType::Mobile;
  Log("Platform set to Mobile");
}

void GlobalSettings::SetPCPlatform() {
  currentPlatform = PlatformType::PC;
  Log("Platform set to PC");
}

void GlobalSettings::SetIOSPlatform() {
  currentMobilePlatform = MobilePlatformType::iOS;
  Log("Mobile platform set to iOS");
}

void GlobalSettings::SetAndroidPlatform() {
  currentMobilePlatform = MobilePlatformType::Android;
  Log("Mobile platform set to Android");
}

std::shared_ptr<GlobalSettings> GlobalSettings::FromJson(const engine::Json& json) {
  auto s = std::make_shared<GlobalSettings>();
  // The caller still gets a usable object here, not null.
  if (!json.is_object()) {
    engine::Log::Error("GlobalSettings: the asset is not a JSON object; the defaults are used.");
    return s;
  }
  for (const auto& [key, v] : json.items()) {
    if (key == "currentPlatform") {
      // The comparison is exact: "mobile" in lower case is reported and leaves the platform at PC.
      if (v == "PC")
        s->currentPlatform = PlatformType::PC;
      else if (v == "Mobile")
        s->currentPlatform = PlatformType::Mobile;
      else
        Bad(key, "\"PC\" or \"Mobile\"");
    } else if (key == "currentMobilePlatform") {
      if (v == "Android")
        s->currentMobilePlatform = MobilePlatformType::Android;
      else if (v == "iOS")
        s->currentMobilePlatform = MobilePlatformType::iOS;
      else
        Bad(key, "\"Android\" or \"iOS\"");
    } else if (key == "mobileSensitivity") {
      ReadFloat(v, key, s->mobileSensitivity);
    } else if (key == "pcMouseSensitivity") {
      ReadFloat(v, key, s->pcMouseSensitivity);
    } else if (key == "privacyPolicyLink") {
      ReadText(v, key, s->privacyPolicyLink);
    } else if (key == "termsAndConditionLink") {
      ReadText(v, key, s->termsAndConditionLink);
    } else if (key == "customerSupportLink") {
      ReadText(v, key, s->customerSupportLink);
    } else if (key == "iOSMoreGamesLinks") {
      ReadText(v, key, s->iOSMoreGamesLinks);
    } else if (key == "thisGameLinkIos") {
      ReadText(v, key, s->thisGameLinkIos);
    } else if (key == "androidMoreGamesLinks") {
      ReadText(v, key, s->androidMoreGamesLinks);
    } else if (key == "thisGameLinkAndriod") {
      // The key must match this spelling letter for letter; any other ends in the unknown-key
      // warning below.
      ReadText(v, key, s->thisGameLinkAndriod);
    } else if (key == "masterVolume") {
      ReadFloat(v, key, s->masterVolume);
      // A number within the reader's limit but outside the range is pulled in without a warning:
      // 1.5 becomes 1. One beyond the limit, such as 2000000, is refused and leaves the default 1.
      s->masterVolume = engine::math::Clamp01(s->masterVolume);
    } else if (key == "enableDebugLogs") {
      ReadBool(v, key, s->enableDebugLogs);
    } else {
      engine::Log::Warning(fmt::format("GlobalSettings: unknown key \"{}\" is ignored.", key));
    }
  }
  return s;
}

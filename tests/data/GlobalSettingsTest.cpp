/*
 * Exercises the settings asset from both ends: the shipped one loaded through Resources, and ones
 * parsed from inline JSON. The getters for links and sensitivity choose among several fields by
 * the current platform, so the tests change the platform fields on a live object and ask again.
 * Faulty input is judged by the resulting fields together with the counts in the log.
 */
#include "data/GlobalSettings.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
class GlobalSettingsTest : public RunTest {};
}  // namespace

TEST_F(GlobalSettingsTest, ShippedAssetIsADesktopBuild) {
  auto s = Resources::Load<GlobalSettings>("GlobalSettings");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->currentPlatform, PlatformType::PC);
  EXPECT_EQ(s->currentMobilePlatform, MobilePlatformType::Android);
  EXPECT_EQ(s->GetSensitivity(), 2.f);
  EXPECT_EQ(s->GetMoreGamesLinks(), "");
  EXPECT_EQ(log->Count(LogType::Warning) + log->Count(LogType::Error), 0);
}

TEST_F(GlobalSettingsTest, LinksAndSensitivityFollowThePlatform) {
  auto s = GlobalSettings::FromJson(Json::parse(R"({"currentPlatform": "Mobile", "currentMobilePlatform": "iOS",
      "iOSMoreGamesLinks": "https://ios", "androidMoreGamesLinks": "https://android", "mobileSensitivity": 0.5})"));
  EXPECT_EQ(s->GetMoreGamesLinks(), "https://ios");
  EXPECT_EQ(s->GetSensitivity(), 0.5f);
  // The getters work out their answer at the time of the call, so changing a field is enough and
  // nothing has to be parsed again.
  s->currentMobilePlatform = MobilePlatformType::Android;
  EXPECT_EQ(s->GetMoreGamesLinks(), "https://android");
  s->currentPlatform = PlatformType::PC;
  EXPECT_EQ(s->GetMoreGamesLinks(), "");
}

// A bad entry costs a warning and the object is still built; a document that is an array instead
// of an object is logged as an error.
TEST_F(GlobalSettingsTest, BadValuesKeepTheDefaultsWithAWarning) {
  auto s = GlobalSettings::FromJson(Json::parse(R"({"currentPlatform": "Console", "pcMouseSensitivity": "fast",
      "masterVolume": 4, "enableDebugLogs": 1, "privacyPolicyLnk": ""})"));
  EXPECT_EQ(s->currentPlatform, PlatformType::PC);
  EXPECT_EQ(s->pcMouseSensitivity, 2.f);
  EXPECT_EQ(s->masterVolume, 1.f);
  EXPECT_TRUE(s->enableDebugLogs);
  EXPECT_EQ(log->Count(LogType::Warning), 4);
  GlobalSettings::FromJson(Json::array());
  EXPECT_EQ(log->Count(LogType::Error), 1);
}

TEST_F(GlobalSettingsTest, LogWritesOnlyWhileEnabled) {
  GlobalSettings s;
  s.Log("hello");
  EXPECT_TRUE(log->Has(LogType::Info, "[GlobalSettings] hello"));
  log->Clear();
  s.enableDebugLogs = false;
  s.Log("hello");
  EXPECT_TRUE(log->lines().empty());
}

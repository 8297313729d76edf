/*
 * Runs the remote configuration manager, the version gate and the strict version parser against a
 * simulated back end and clock. A fixture test calls Build() to create the objects and discard
 * start-up log lines, then triggers an action, advances time in fixed steps and checks log lines
 * and public flags. The gate reads the manager's flags and values, compares the latest version
 * with the current one, and either moves on to the loading bar or asks for an update. Faults are
 * set before Build() and choose how each back-end call ends. The version comparison needs no scene
 * and uses its own log capture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/services/StartupFixture.h"

namespace {

using Lines = std::vector<std::string>;
const std::string RC = "[FbRCManager] ";

// A back end marked as started, a remote-configuration manager and a version gate that only
// reports being started.
class RemoteConfigTest : public StartupFixture {
 protected:
  // A power of two is exact in binary, so summed steps meet a limit without rounding: 80 steps are
  // exactly 5 s and 160 exactly 10 s.
  static constexpr double kStep = 1.0 / 16;
  // The optional callback runs after the three components exist but before the first step, so a
  // test can wire up fields such as the popup and button in time. Log lines up to the end of that
  // step are cleared.
  void Build(const std::function<void()>& more = nullptr) {
    engine::SceneManager::CreateScene("Test");
    online = engine::GameObject::Create("Online")->AddComponent<FirebaseInitializer>();
    online->enableDebugLog = false;
    online->isInitialized = true;
    // Only its flags matter here: its own start-up never runs.
    online->set_enabled(false);
    rc = engine::GameObject::Create("RC")->AddComponent<FbRCManager>();
    // The blank key is there to be skipped: it must not turn up in configValues after a fetch.
    rc->remoteConfigs = {{"latest_app_version", ""}, {"", "ignored"}, {"motd", ""}};
    gate = engine::GameObject::Create("Gate")->AddComponent<AppVersionChecker>();
    gate->autoCheckOnStart = false;
    if (more) more();
    Step(1, kStep);
    log->Clear();
  }
  // Keeps the manager's prefixed lines and the version line, in order, so whole sequences can be
  // compared without noise from other components.
  Lines RcLines() const {
    Lines out;
    for (const auto& l : log->lines())
      if (l.text.rfind(RC, 0) == 0 || l.text.rfind("Current App Version", 0) == 0) out.push_back(l.text);
    return out;
  }
  FirebaseInitializer* online = nullptr;
  FbRCManager* rc = nullptr;
  AppVersionChecker* gate = nullptr;
};

TEST_F(RemoteConfigTest, FetchTimingAndFailures) {
  const Lines ok = {"Current App Version: " PICKLEBALL_VERSION};
  const Lines timedOut = {RC + "Remote Config fetch timed out.", RC + "Remote Config fetch failed."};
  // Each row injects one fault and lists the exact lines expected. A delay of 4.9375 s is one step
  // short of the 5 s limit and still succeeds. When reading one key throws, only that key is lost
  // and the fetch as a whole still counts.
  struct Row {
    std::string key, value;
    Lines lines;
    bool values;
  } rows[] = {
      {"rc.fetch", "delay:1", ok, true},
      {"rc.fetch", "delay:4.9375", ok, true},
      // Seen complete only at the test where the timer has reached 5 s: too late.
      {"rc.fetch", "delay:5", timedOut, false},
      {"rc.fetch", "hang", timedOut, false},
      {"rc.settings", "hang", {RC + "Failed to set config settings.", RC + "Remote Config fetch failed."}, false},
      {"rc.activate", "fail", {RC + "Failed to activate Remote Config.", RC + "Remote Config fetch failed."}, false},
      {"rc.activate", "hang", {RC + "Failed to activate Remote Config.", RC + "Remote Config fetch failed."}, false},
      {"rc.getvalue.motd", "throw:bad", {RC + "Failed to get config value for motd: bad", ok[0]}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key + "=" + row.value);
    // The framework has already called SetUp() for this test, so each row first tears that down.
    // Ending on SetUp() leaves a matching state for the framework's final TearDown().
    TearDown();
    SetUp();
    Fault(row.key, row.value);
    Fault("rc.value.latest_app_version", "1.0.1");
    Build();
    rc->ConnectRemoteConfig();
    RunSeconds(16, kStep);
    EXPECT_EQ(RcLines(), row.lines);
    EXPECT_FALSE(rc->isFetching);
    // True after a failed fetch as well: the flag says the attempt is over, not that values
    // arrived. Check configValues to tell the two apart.
    EXPECT_TRUE(rc->isRemoteConfigInitialized);
    EXPECT_EQ(rc->configValues.count("latest_app_version") == 1, row.values);
    if (row.values) {
      EXPECT_EQ(rc->GetFromListKey(), "1.0.1");
      EXPECT_EQ(rc->configValues.count("motd"), row.key == "rc.getvalue.motd" ? 0u : 1u);
      EXPECT_EQ(rc->configValues.count(""), 0u);
    }
  }
}

TEST_F(RemoteConfigTest, WaitingForABackEndThatNeverStartsEndsAfterTenSeconds) {
  Build();
  online->isInitialized = false;
  rc->ConnectRemoteConfig();
  // 159 steps are 9.9375 s, just inside the limit; the next step reaches 10 s and logs the
  // timeout.
  Step(159, kStep);
  EXPECT_TRUE(RcLines().empty());
  Step(1, kStep);
  EXPECT_EQ(RcLines(), (Lines{RC + "Timeout waiting for Firebase initialization."}));
  RunSeconds(5, kStep);
  EXPECT_EQ(RcLines().size(), 1u);
  // Unlike a failed fetch, giving up on the back end leaves this flag false.
  EXPECT_FALSE(rc->isRemoteConfigInitialized);
}

TEST_F(RemoteConfigTest, GettersParseOnlyWhatTheyAreAskedFor) {
  Build();
  EXPECT_EQ(rc->GetConfigValue("x"), "");
  EXPECT_TRUE(log->Has(engine::LogType::Warning, RC + "Remote Config not initialized. Returning empty string."));
  rc->isRemoteConfigInitialized = true;
  rc->configValues = {{"i", "42"},   {"neg", "-7"},  {"big", "99999999999"}, {"f", "2.5"},  {"comma", "2,5"},
                      {"sp", " 3"},  {"t", "TRUE"},  {"fa", "false"},        {"yes", "yes"}, {"inf", "inf"}};
  EXPECT_EQ(rc->GetIntConfigValue("i", 1), 42);
  EXPECT_EQ(rc->GetIntConfigValue("neg", 1), -7);
  // Text that is not wholly a valid number gives the caller's default. 99999999999 does not fit an
  // int, and "2.5" is not cut down to 2.
  EXPECT_EQ(rc->GetIntConfigValue("big", 1), 1);
  EXPECT_EQ(rc->GetIntConfigValue("f", 1), 1);
  EXPECT_EQ(rc->GetIntConfigValue("missing", 5), 5);
  EXPECT_FLOAT_EQ(rc->GetFloatConfigValue("f", 0), 2.5f);
  // A decimal comma, a leading blank and infinity are all refused, so "2,5" gives 9 and not 2.
  EXPECT_FLOAT_EQ(rc->GetFloatConfigValue("comma", 9), 9.f);
  EXPECT_FLOAT_EQ(rc->GetFloatConfigValue("sp", 9), 9.f);
  EXPECT_FLOAT_EQ(rc->GetFloatConfigValue("inf", 9), 9.f);
  // The defaults for "TRUE" and "false" are the opposite of the expected results, so a fallback
  // could not pass. "yes" must not read as false, nor "42" as true.
  EXPECT_TRUE(rc->GetBoolConfigValue("t", false));
  EXPECT_FALSE(rc->GetBoolConfigValue("fa", true));
  EXPECT_TRUE(rc->GetBoolConfigValue("yes", true));
  EXPECT_FALSE(rc->GetBoolConfigValue("i", false));
  log->Clear();
  rc->remoteConfigs.clear();
  EXPECT_EQ(rc->GetFromListKey(), "");
  EXPECT_TRUE(log->lines().empty());
  // The back-end check comes first: the value for "i" is still stored and the configuration still
  // marked initialized, yet the result is empty.
  online->isInitialized = false;
  EXPECT_EQ(rc->GetConfigValue("i"), "");
  EXPECT_TRUE(log->Has(engine::LogType::Warning, RC + "Firebase not initialized. Returning empty string."));
}

TEST(AppVersion, ComparesStrictlyParsedVersions) {
  testing_support::LogCapture log;
  // Parts compare as numbers, so 3 is below 10, and a missing part ranks below 0, which puts 1.2
  // under 1.2.0. An empty version on either side gives false silently; a malformed one gives false
  // with an error, so neither calls for an update.
  struct Row {
    const char* current;
    const char* latest;
    bool lower;
    const char* error;  // the parser's message, or nullptr
  } rows[] = {
      {"1.0.3", "1.0.10", true, nullptr},
      {"1.2", "1.2.0", true, nullptr},
      {"1.2.0", "1.2", false, nullptr},
      {"1.2.0", "1.2.0.0", true, nullptr},
      {"2.0", "1.9.9", false, nullptr},
      {"1.0.0", "1.0.0", false, nullptr},
      {"", "1.0", false, nullptr},
      {"1.0", "", false, nullptr},
      {"1.0", "1.2147483647", true, nullptr},
      {"1.0", "01.1", true, nullptr},
      {"1.0.0", "1", false, "Version '1' must have 2 to 4 numeric parts"},
      {"1.0.0", "1.2.3.4.5", false, "Version '1.2.3.4.5' must have 2 to 4 numeric parts"},
      {"1.0.0", "1.a", false, "Version '1.a' has a part that is not a whole number: 'a'"},
      {"1.0.0", "1.-1", false, "Version '1.-1' has a part that is not a whole number: '-1'"},
      {"1.0.0", "1.2147483648", false, "Version '1.2147483648' has a part above 2147483647"},
      {"1.0.0", " 1.1", false, "Version ' 1.1' has a part that is not a whole number: ' 1'"},
      {"1.0.0", "1..1", false, "Version '1..1' has an empty part"},
      {"1.0.0", "1.0.0-beta", false, "Version '1.0.0-beta' has a part that is not a whole number: '0-beta'"},
      {"1.0.0", "1.0.0.", false, "Version '1.0.0.' has an empty part"},
      {"x.1", "1.0", false, "Version 'x.1' has a part that is not a whole number: 'x'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.current) + " vs " + row.latest);
    log.Clear();
    EXPECT_EQ(AppVersionChecker::IsVersionLower(row.current, row.latest), row.lower);
    if (row.error)
      EXPECT_TRUE(log.Has(engine::LogType::Error, std::string("Error comparing versions: ") + row.error));
    else
      EXPECT_TRUE(log.lines().empty());
  }
  // The build's own version always parses, with three parts.
  auto built = AppVersion::Parse(PICKLEBALL_VERSION, nullptr);
  ASSERT_TRUE(built);
  EXPECT_EQ(built->parts.size(), 3u);
  // The shipped remote default never locks a fresh install out: empty, or three parts too.
  std::ifstream shipped(engine::Resources::assetsRoot() + "/config/remote_config.default.json");
  const std::string latest = nlohmann::json::parse(shipped).at("latest_app_version");
  if (!latest.empty()) {
    auto parsed = AppVersion::Parse(latest, nullptr);
    // Stops here on a failed parse, since the next line dereferences the result.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->parts.size(), 3u);
  }
  // A long remote value is refused before it is read, and not echoed in full.
  const std::string longText(5000, '1');
  std::string error;
  EXPECT_FALSE(AppVersion::Parse(longText, &error));
  EXPECT_LT(error.size(), 120u);
}

TEST_F(RemoteConfigTest, TheGateWaitsForABusyConfigurationAndFailsWithout) {
  Build();
  rc->isRemoteConfigInitialized = true;
  // Being initialized is not enough: a fetch in progress holds the gate back by itself.
  rc->isFetching = true;
  gate->CheckVersion();
  EXPECT_EQ(log->Count("Firebase Remote Config not ready. Retrying in 2 seconds..."), 1);
  RunSeconds(4, kStep);
  // One line from the call itself, then one from each retry at 2 s and 4 s.
  EXPECT_EQ(log->Count("Firebase Remote Config not ready. Retrying in 2 seconds..."), 3);
  rc->isFetching = false;
  RunSeconds(2, kStep);
  EXPECT_EQ(log->Count("Performing version check..."), 1);
  EXPECT_EQ(log->Count("Firebase Remote Config not ready. Retrying in 2 seconds..."), 3);
  // No bar to enable in this scene: said so instead of failing.
  EXPECT_TRUE(log->Has(engine::LogType::Error, "There is no loading bar to take the player on."));

  engine::Destroy(rc->gameObject());
  Step(1, kStep);
  gate->CheckVersion();
  // A missing manager is reported within the call, with no step needed.
  EXPECT_TRUE(log->Has(engine::LogType::Error, "FbRCManager instance not found!"));
}

TEST_F(RemoteConfigTest, AnUpdateWithoutAPopupShowsNothingAndKeepsTheBarOff) {
  Build();
  auto* splash = engine::GameObject::Create("Splash")->AddComponent<SplashManager>();
  auto* bar = engine::GameObject::Create("Bar")->AddComponent<LoadingPanel>();
  bar->set_enabled(false);
  // The bar is wired up but disabled, and no popup is assigned. A required update must leave the
  // bar disabled even though nothing can be shown in its place.
  splash->loadindPanel = bar;
  rc->isRemoteConfigInitialized = true;
  rc->configValues["latest_app_version"] = "9.0.0";
  gate->currentAppVersion = "1.5.0";  // set in the editor: wins over the build's
  gate->CheckVersion();
  Step(2, kStep);
  EXPECT_TRUE(log->Has(engine::LogType::Info, "Current: 1.5.0, Latest: 9.0.0"));
  EXPECT_TRUE(gate->IsUpdateRequired());
  EXPECT_FALSE(bar->enabled());
}

TEST_F(RemoteConfigTest, TheUpdateButtonOpensTheStoreAndQuitsASecondLater) {
  // Only the https link may be opened. The other two must log one error each, and the quit must
  // follow in all three cases.
  for (const std::string link : {"https://store.example/pickleball", "javascript:alert(1)", ""}) {
    SCOPED_TRACE(link);
    TearDown();
    SetUp();
    engine::GameObject* popup = nullptr;
    engine::GameObject* buttonObject = nullptr;
    engine::Button* button = nullptr;
    Build([&] {
      engine::GameObject* canvas = engine::GameObject::Create("Canvas");
      canvas->AddComponent<engine::Canvas>();
      popup = engine::GameObject::Create("Popup", canvas->transform());
      buttonObject = engine::GameObject::Create("Update", popup->transform());
      engine::RectTransform::Of(buttonObject)->Stretch();
      buttonObject->AddComponent<engine::Image>();
      button = buttonObject->AddComponent<engine::Button>();
      buttonObject->SetActive(false);
      popup->SetActive(false);
      gate->updatePopup = popup;
      gate->updateButton = button;
      // Captures the link by value because the gate lives until the next TearDown(), after this
      // pass's loop variable has gone.
      gate->storeLink = [link] { return link; };
    });
    gate->ShowUpdatePopupManually();
    EXPECT_FALSE(popup->activeSelf());  // no update known yet
    // Unlike the manual variant above, this shows the popup without a known update and must also
    // activate the button, which starts hidden.
    gate->ShowUpdatePopup();
    ASSERT_TRUE(buttonObject->activeSelf());
    Step(1, kDt);
    ASSERT_TRUE(Press(button));
    if (link.rfind("https://", 0) == 0) {
      EXPECT_TRUE(log->Has(engine::LogType::Info, "Open URL: " + link));
    } else {
      EXPECT_EQ(log->Count(engine::LogType::Error), 1);
      EXPECT_FALSE(log->Has(engine::LogType::Info, "Open URL: " + link));
    }
    // Pins the delay to the step: no quit after 63 steps, a quit on the 64th.
    Step(63, kDt);
    EXPECT_FALSE(engine::Application::isQuitRequested());
    Step(1, kDt);
    EXPECT_TRUE(engine::Application::isQuitRequested());
    // The request is global to the application; left set, it would fail the next pass's check that
    // no quit has happened yet.
    engine::Application::ClearQuitRequest();
  }
}

}  // namespace

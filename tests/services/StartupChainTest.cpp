/*
 * Plays the whole online start-up, from the connection probe through sign-in, remote configuration
 * and version gate to the menus, and breaks it at one chosen point at a time. A test sets a fault
 * by key, loads the start-up scene, steps game time and compares the filtered log with the exact
 * lines expected, then looks at which popup stands. Faults and settings have to be in place before
 * the step of the chain they affect. Further tests cover retries, queued analytics events, the
 * stored anonymous id and configuration overrides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "content/Content.h"
#include "data/GameDataAccessor.h"
#include "services/Analytics.h"
#include "services/OnlineBackend.h"
#include "tests/services/StartupFixture.h"

namespace {

using Lines = std::vector<std::string>;

// These prefixes must match those ChainLines filters by, or the expected lines would never be
// found in its result.
const std::string FI = "[FirebaseInitializer] ";
const std::string RC = "[FbRCManager] ";

// Flattens the parts into one list and keeps their order, which matters because the logs are
// compared line by line.
Lines Join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
const Lines kProbeOk = {FI + "Internet connection confirmed. Initializing Firebase...", FI + "Starting Firebase initialization..."};
const Lines kSignedIn = {FI + "Signed in anonymously"};
// The five lines of a version check that could compare its versions. The version macro is joined
// to the literals around it, so it must itself be a string literal. With no latest version the
// fourth line ends in "Latest: ", trailing space included.
Lines Gate(const std::string& latest, bool required) {
  return {"Current App Version: " PICKLEBALL_VERSION, "Performing version check...", "Version Check Results:",
          "Current: " PICKLEBALL_VERSION ", Latest: " + latest, std::string("Update Required: ") + (required ? "True" : "False")};
}
const Lines kMenuEvent = {FI + "Event logged successfully: Main_Menu_"};
const Lines kOfflinePopup = {FI + "No internet popup displayed."};
const Lines kFailedPopup = {FI + "Start-up failed popup displayed."};

// Where a run comes to rest: in the menus, or held at the popup for no connection, for a failed
// start-up or for a required update.
enum class End { Menu, Offline, Failed, Update };

struct Row {
  // An empty key means a run without a fault. In a value such as "fail:quota" the part after the
  // colon is the message that turns up in the log; "fail:" leaves it empty and the log says
  // "Unknown error".
  std::string key, value;
  Lines lines;
  End end;
  // Tells whether the dependency check was passed, not whether the start-up succeeded: a denied
  // sign-in leaves it true although the run ends in failure.
  bool initialized;
  // Game time allowed for the run. Rows that wait for a timeout get more than the default.
  double seconds = 8;
};

class StartupChainTest : public StartupFixture {};

TEST_F(StartupChainTest, EachFaultGivesItsLinesAndItsEnd) {
  // Not every fault stops the chain. A sign-in without a user, an unreadable config value, a
  // version that cannot be compared and a failing analytics call each add a line and still reach
  // the menus. A thrown sign-in error or a failure to set, fetch or activate the remote
  // configuration ends at the failure popup. Version "1" has too few parts to compare, so no
  // update is required, while "99.0.0" counts as newer and holds the player at the update popup.
  const Row rows[] = {
      {"", "", Join({kProbeOk, kSignedIn, Gate("", false), kMenuEvent}), End::Menu, true},
      {"reachability", "none", Join({{FI + "No internet connection detected."}, kOfflinePopup}), End::Offline, false},
      {"probe", "error:Cannot resolve host",
       Join({{FI + "Internet connectivity test failed: Cannot resolve host"}, kOfflinePopup}), End::Offline, false},
      {"probe", "hang", Join({{FI + "Internet connectivity test failed: timed out"}, kOfflinePopup}), End::Offline, false, 20},
      {"dependency", "UnavailableOther", Join({kProbeOk, {FI + "Dependency error: UnavailableOther"}, kFailedPopup}),
       End::Failed, false},
      {"dependency", "fault:boom", Join({kProbeOk, {FI + "Firebase initialization failed: boom"}, kFailedPopup}),
       End::Failed, false},
      {"signin", "nouser", Join({kProbeOk, {FI + "Anonymous sign-in failed"}, Gate("", false), kMenuEvent}), End::Menu, true},
      {"signin", "fault:denied", Join({kProbeOk, {FI + "Firebase initialization failed: denied"}, kFailedPopup}),
       End::Failed, true},
      {"rc.instance", "fault:x", Join({kProbeOk, kSignedIn, {RC + "Remote Config initialization failed: x"}, kFailedPopup}),
       End::Failed, true},
      {"rc.settings", "fail",
       Join({kProbeOk, kSignedIn, {RC + "Failed to set config settings.", RC + "Remote Config fetch failed."}, kFailedPopup}),
       End::Failed, true, 12},
      {"rc.fetch", "hang",
       Join({kProbeOk, kSignedIn, {RC + "Remote Config fetch timed out.", RC + "Remote Config fetch failed."}, kFailedPopup}),
       End::Failed, true, 12},
      {"rc.fetch", "fail:quota",
       Join({kProbeOk, kSignedIn, {RC + "Failed to fetch Remote Config: quota", RC + "Remote Config fetch failed."}, kFailedPopup}),
       End::Failed, true},
      {"rc.fetch", "fail:",
       Join({kProbeOk, kSignedIn, {RC + "Failed to fetch Remote Config: Unknown error", RC + "Remote Config fetch failed."},
             kFailedPopup}),
       End::Failed, true},
      {"rc.activate", "fail",
       Join({kProbeOk, kSignedIn, {RC + "Failed to activate Remote Config.", RC + "Remote Config fetch failed."}, kFailedPopup}),
       End::Failed, true},
      {"rc.getvalue.latest_app_version", "throw:bad",
       Join({kProbeOk, kSignedIn, {RC + "Failed to get config value for latest_app_version: bad"}, Gate("", false), kMenuEvent}),
       End::Menu, true},
      {"rc.value.latest_app_version", "99.0.0", Join({kProbeOk, kSignedIn, Gate("99.0.0", true)}), End::Update, true},
      {"rc.value.latest_app_version", "1",
       Join({kProbeOk, kSignedIn,
             {"Current App Version: " PICKLEBALL_VERSION, "Performing version check...",
              "Error comparing versions: Version '1' must have 2 to 4 numeric parts", "Version Check Results:",
              "Current: " PICKLEBALL_VERSION ", Latest: 1", "Update Required: False"},
             kMenuEvent}),
       End::Menu, true},
      {"analytics", "throw:x",
       Join({kProbeOk, kSignedIn, Gate("", false), {FI + "Failed to log event 'Main_Menu_': x"}}), End::Menu, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key + "=" + row.value);
    TearDown();
    SetUp();
    // Comes after SetUp, which registers the fault keys, and before StartUp, so that the chain
    // meets the fault on its first pass.
    if (!row.key.empty()) Fault(row.key, row.value);
    StartUp();
    const double reached = RunUntilMenu(row.seconds);
    // The whole list is compared, so an extra, missing or misplaced line fails the row as well as
    // a wrong one.
    EXPECT_EQ(ChainLines(), row.lines);
    FirebaseInitializer* online = FirebaseInitializer::instance();
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->isInitialized, row.initialized);
    if (row.end == End::Menu) {
      // Splash 1.1 s at least; the gate at about 2.6 s; the bar 3 s after.
      EXPECT_NEAR(reached, 5.6, 0.1);
      continue;
    }
    // RunUntilMenu returns -1 when the time runs out before the menus are active.
    EXPECT_LT(reached, 0) << "the menus were reached";
    // Each popup is compared with the expected end, so the checks also prove that the other popups
    // stay hidden.
    EXPECT_EQ(online->noInternetPopup->activeSelf(), row.end == End::Offline);
    EXPECT_EQ(online->startupFailedPopup->activeSelf(), row.end == End::Failed);
    AppVersionChecker* gate = AppVersionChecker::Instance();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->updatePopup->activeSelf(), row.end == End::Update);
    EXPECT_EQ(gate->updateButton->gameObject()->activeSelf(), row.end == End::Update);
    // The panel is what loads the menus, so a stopped chain must leave it disabled.
    EXPECT_FALSE(SplashManager::instance()->loadindPanel->enabled());
  }
}

TEST_F(StartupChainTest, RetryRunsTheChainAgainUntilItGetsThrough) {
  Fault("reachability", "none");
  StartUp();
  RunUntilMenu(2);
  FirebaseInitializer* online = FirebaseInitializer::instance();
  ASSERT_TRUE(online->noInternetPopup->activeSelf());
  // Still offline: the same two lines and the popup again.
  log->Clear();
  // The check runs inside the press, so the popup is hidden and shown again at once.
  ASSERT_TRUE(Press(online->retryConnectionBtn.get()));
  EXPECT_EQ(ChainLines(), Join({{FI + "No internet connection detected."}, kOfflinePopup}));
  EXPECT_TRUE(online->noInternetPopup->activeSelf());
  // Back online.
  log->Clear();
  // Has to be cleared before the press, since the check runs inside it.
  ClearFault("reachability");
  ASSERT_TRUE(Press(online->retryConnectionBtn.get()));
  // RunUntilMenu counts from zero at each call, so the 2 s spent offline are not part of this
  // time.
  EXPECT_NEAR(RunUntilMenu(8), 3.1 + 0.5 + 2.0, 0.1);
  EXPECT_EQ(ChainLines(), Join({kProbeOk, kSignedIn, Gate("", false), kMenuEvent}));
}

TEST_F(StartupChainTest, RetryAfterAStoppedChainStartsItAfresh) {
  Fault("rc.fetch", "fail:quota");
  StartUp();
  RunUntilMenu(3);
  FirebaseInitializer* online = FirebaseInitializer::instance();
  ASSERT_TRUE(online->startupFailedPopup->activeSelf());
  ClearFault("rc.fetch");
  log->Clear();
  ASSERT_TRUE(Press(online->startupRetryBtn.get()));
  // No frame is stepped in between: the press itself must close the popup.
  EXPECT_FALSE(online->startupFailedPopup->activeSelf());
  EXPECT_GT(RunUntilMenu(8), 0);
  // Unlike the retry after a lost connection, this one logs a line of its own first. The chain
  // then begins again at the probe and signs in anew, although only the fetch had failed.
  EXPECT_EQ(ChainLines(), Join({{FI + "Retrying the start-up."}, kProbeOk, kSignedIn, Gate("", false), kMenuEvent}));
}

TEST_F(StartupChainTest, EventsAreQueuedWhileStartingAndLostBeforeOrAfterAFailure) {
  // Before the online start-up object is awake: the facade drops the event with a warning.
  Analytics::LogEvent("Early");
  EXPECT_TRUE(log->Has(engine::LogType::Warning, "No analytics in this run; the event 'Early' is dropped."));

  // While the dependency check runs, events wait and go out in order once it is done.
  Fault("dependency", "delay:0.5");
  StartUp();
  // Two frames are enough to get into the half-second dependency check, and far too few to finish
  // it.
  Step(2);
  FirebaseInitializer* online = FirebaseInitializer::instance();
  ASSERT_TRUE(online->isInitializing);
  online->LogEvent("Character_Selection");
  online->LogEvent("Tournament_Screen_");
  EXPECT_EQ(online->pendingEvents(), (Lines{"Character_Selection", "Tournament_Screen_"}));
  // One second outlasts the delay of 0.5 s, so the queue must have been sent by then.
  RunSeconds(1);
  EXPECT_TRUE(online->pendingEvents().empty());
  log->Clear();
  online->LogEvent("Win_Screen_");
  EXPECT_EQ(ChainLines(), (Lines{FI + "Event logged successfully: Win_Screen_"}));
  std::ifstream file(TempDir() / "backend" / "analytics.jsonl");
  std::vector<std::string> names;
  // The file holds one JSON object per line. Reading it back shows that the queued events come
  // before the one logged directly, and that "Early" never arrived.
  for (std::string line; std::getline(file, line);) names.push_back(nlohmann::json::parse(line).at("name"));
  EXPECT_EQ(names, (Lines{"Character_Selection", "Tournament_Screen_", "Win_Screen_"}));
}

TEST_F(StartupChainTest, EventsDuringAFailedStartAreDroppedEachWithItsLine) {
  Fault("dependency", "fault:boom");
  StartUp();
  // The failure has not come through after two frames, so "Main_Menu_" is still queued. Three more
  // frames let it arrive, and the next event is refused at once.
  Step(2);
  FirebaseInitializer* online = FirebaseInitializer::instance();
  ASSERT_TRUE(online->isInitializing);
  online->LogEvent("Main_Menu_");
  Step(3);
  online->LogEvent("Lose_Screen_");
  // The queued event gets two lines, one when it is queued and one when the failure drops it,
  // before the popup. The event logged after the failure gets only the refusal.
  EXPECT_EQ(ChainLines(), Join({kProbeOk,
                                {FI + "Event 'Main_Menu_' queued for logging after initialization.",
                                 FI + "Firebase initialization failed: boom",
                                 FI + "Firebase not initialized. Cannot log event: Main_Menu_"},
                                kFailedPopup, {FI + "Firebase not initialized. Cannot log event: Lose_Screen_"}}));
  // The file must not even be created, since no event was sent.
  EXPECT_FALSE(std::filesystem::exists(TempDir() / "backend" / "analytics.jsonl"));
}

TEST_F(StartupChainTest, WithoutDebugLinesOnlyTheErrorsAppear) {
  Fault("signin", "nouser");
  StartUp();
  // The search includes inactive objects, because the splash sequence has not yet switched this
  // one on.
  FirebaseInitializer* online = engine::FindObjectOfType<FirebaseInitializer>(true);
  ASSERT_NE(online, nullptr);
  // Both switches are turned off before the first frame, so none of the chain's debug lines can
  // slip out.
  online->enableDebugLog = false;
  AppVersionChecker::Instance()->showDebugLogs = false;
  ASSERT_GT(RunUntilMenu(8), 0);
  EXPECT_EQ(ChainLines(), (Lines{FI + "Anonymous sign-in failed"}));
}

TEST_F(StartupChainTest, AFreshInstallGetsAPrivateAnonymousIdThatStays) {
  StartUp();
  ASSERT_GT(RunUntilMenu(8), 0);
  const auto auth = TempDir() / "backend" / "auth.json";
  struct stat st {};
  ASSERT_EQ(::stat(auth.c_str(), &st), 0);
  // The mask drops the file type bits. What remains must be read and write for the owner and
  // nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string uid = nlohmann::json::parse(std::ifstream(auth)).at("uid");
  EXPECT_EQ(uid.size(), 32u);
  std::string machine;
  // Where this file does not exist, machine stays empty and the comparison still holds, as the id
  // has 32 characters.
  std::ifstream("/etc/machine-id") >> machine;
  EXPECT_NE(uid, machine);
  // The id must not appear in any log line, whatever part of the program wrote it.
  for (const auto& l : log->lines()) EXPECT_EQ(l.text.find(uid), std::string::npos) << l.text;
  // The next start signs in as the same user.
  engine::Run::Reset();
  // The reset run is pointed at the same folder again, so that it finds the auth.json written by
  // the first start.
  engine::Application::SetPersistentDataPath(TempDir().string());
  content::RegisterAll();
  StartUp();
  ASSERT_GT(RunUntilMenu(8), 0);
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(auth)).at("uid"), uid);
}

TEST_F(StartupChainTest, RemoteModeProbesOnlyAnHttpsPageOfOurOwn) {
  auto& config = engine::online::ServicesConfig::Current();
  ASSERT_EQ(config.Merge(nlohmann::json::parse(R"({"backend": {"mode": "remote"}, "probe": {"url": "http://127.0.0.1:9/"}})")), "");
  // Gets the chain past the reachability check whatever network the test machine has, so that it
  // is the probe that refuses the plain http address.
  Fault("reachability", "ok");
  StartUp();
  RunUntilMenu(1);
  EXPECT_EQ(ChainLines(), Join({{FI + "Internet connectivity test failed: no https probe address is configured"},
                                kOfflinePopup}));
}

TEST_F(StartupChainTest, ADataFolderFileOverridesTheShippedRemoteValues) {
  std::filesystem::create_directories(TempDir() / "backend");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // StartUp runs.
  std::ofstream(TempDir() / "backend" / "remote_config.json") << R"({"latest_app_version": "99.0.0"})";
  StartUp();
  EXPECT_LT(RunUntilMenu(8), 0);
  // The same lines as for the "99.0.0" fault above, this time with the value coming from the file.
  EXPECT_EQ(ChainLines(), Join({kProbeOk, kSignedIn, Gate("99.0.0", true)}));
  EXPECT_TRUE(AppVersionChecker::Instance()->updatePopup->activeSelf());
}

}  // namespace

/*
 * Follows the splash from its first frame to the menus: the timed sequence that wakes services and
 * writes defaults, the values PredefineValues gives a game record, and the loading bar that opens
 * "UIScene". The first test plays the real start-up scene, while the other two build just the
 * objects they need and rebuild the run for each table row. Times are measured in game time, so
 * they depend on frames stepped and not on the clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "audio/SoundManager.h"
#include "data/GameDataAccessor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "tests/services/StartupFixture.h"

namespace {

class SplashTest : public StartupFixture {};

// Notes the game time at which its object was switched on.
class Stamp : public engine::Behaviour {
 public:
  // Stays at -1 until the object is switched on. A later switch-on overwrites an earlier one, so
  // the value read is the latest.
  float at = -1.f;
  void OnEnable() override { at = engine::Time::time(); }
};

TEST_F(SplashTest, TheSequenceWakesTheServicesAtItsTimesAndAFreshInstallIsNotSilent) {
  StartUp();
  SplashManager* splash = SplashManager::instance();
  ASSERT_NE(splash, nullptr);
  engine::GameObject* ads = engine::GameObject::Create("Ads");
  auto* adsStamp = ads->AddComponent<Stamp>();
  ads->SetActive(false);
  splash->admobManager = adsStamp;
  ASSERT_FALSE(splash->firebaseInitializer->gameObject()->activeSelf());
  // Keeps hold of the same record the sequence fills in, so the later checks see its changes
  // through this handle.
  const auto record = GameDataAccessor::gameData;
  ASSERT_TRUE(record && record->isFirstTime);
  EXPECT_EQ(record->sfxVolume, 0.f);

  Step();
  // The sequence starts in this frame; its waits count from here.
  const float t0 = engine::Time::time();
  EXPECT_TRUE(splash->firebaseInitializer->gameObject()->activeSelf());
  EXPECT_EQ(FirebaseInitializer::instance(), splash->firebaseInitializer.get());
  ASSERT_TRUE(splash->moravelLogoObject);
  EXPECT_TRUE(splash->moravelLogoObject->activeSelf());
  float defaultsAt = -1.f;
  // Eighty frames of 1/64 s are 1.25 s, a little more than the 1.1 s expected. If the volume never
  // changes, defaultsAt stays -1 and the time check below fails instead of the loop hanging.
  for (int i = 0; i < 80 && defaultsAt < 0; ++i) {
    Step();
    if (record->sfxVolume == 1.f) defaultsAt = engine::Time::time();
  }
  EXPECT_FLOAT_EQ(adsStamp->at - t0, 1.0f);
  // A wait can end only on a frame, hence the tolerance of one frame: 1.1 s is 70.4 frames, so the
  // defaults arrive at frame 71, about 1.109 s.
  EXPECT_NEAR(defaultsAt - t0, 1.1f, 1.0f / 64);
  EXPECT_EQ(record->musicVolume, 1.f);
  EXPECT_EQ(record->playerSelectedName, "Player");
  EXPECT_EQ(record->allLevels, (std::vector<std::int32_t>{0}));
  // The sound service heard of the new volumes: effects play at full volume from now on.
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->sfxVolume, 1.f);
  EXPECT_EQ(sound->musicVolume, 1.f);
  EXPECT_TRUE(sound->IsMusicPlaying());
  EXPECT_EQ(sound->sfxSource->volume(), 1.f);
  std::stringstream saved;
  saved << std::ifstream(TempDir() / "GameData.json").rdbuf();
  EXPECT_NE(saved.str().find("\"sfxVolume\": 1"), std::string::npos) << saved.str();

  // The logo's animation ends at 2 s; the logo goes 1.5 s later.
  RunSeconds(t0 + 3.4f - engine::Time::time());
  // Checked about 0.1 s before the 3.5 s mark, then again just after it, at about 3.525 s.
  EXPECT_TRUE(splash->moravelLogoObject->activeSelf());
  RunSeconds(0.125);
  EXPECT_FALSE(splash->moravelLogoObject->activeSelf());
}

// Calls PredefineValues directly on a hand-made record. A first run adds level 0 unless it is
// there already. Test mode instead adds the levels below unlockLevel that are missing, after those
// present: with 3, {1} becomes {1, 0, 2}. With 0 or -2 it adds none, not even level 0, but still
// pays out the coins.
TEST_F(SplashTest, FirstRunDefaults) {
  struct Row {
    const char* name;
    bool firstRun, testMode;
    int unlock;
    std::vector<std::int32_t> before, after;
    int coins;
  } rows[] = {
      {"not a first run", false, false, 1, {2}, {2}, 10},
      {"first run", true, false, 1, {}, {0}, 10},
      {"first run with level 0 there", true, false, 1, {0, 3}, {0, 3}, 10},
      {"test mode, 3 levels", true, true, 3, {1}, {1, 0, 2}, 10 + 5000},
      {"test mode, 0 levels", true, true, 0, {}, {}, 10 + 5000},
      {"test mode, -2 levels", true, true, -2, {}, {}, 10 + 5000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The framework resets the fixture once per test, so each row does it by hand to start without
    // the record and file of the row before.
    TearDown();
    SetUp();
    engine::SceneManager::CreateScene("Test");
    engine::GameObject::Create("GameDataAccessor")->AddComponent<GameDataAccessor>();
    auto* splash = engine::GameObject::Create("Splash")->AddComponent<SplashManager>();
    splash->testMode = row.testMode;
    splash->unlockLevel = row.unlock;
    splash->initalCoins = 5000;
    splash->initalDiamonds = 70;
    splash->playerName = "Ada";
    auto record = GameDataAccessor::gameData;
    record->isFirstTime = row.firstRun;
    record->allLevels = row.before;
    record->totalCoins = 10;
    // A value other than 0 makes the reset on a first run visible.
    record->lastCharacterSelected = 4;
    splash->PredefineValues();
    EXPECT_EQ(record->allLevels, row.after);
    EXPECT_EQ(record->totalCoins, row.coins);
    EXPECT_EQ(record->totalDiamonds, row.testMode ? 70 : 0);
    EXPECT_EQ(record->playerSelectedName.value_or(""), row.firstRun ? "Ada" : "");
    EXPECT_EQ(record->sfxVolume, row.firstRun ? 1.f : 0.f);
    EXPECT_EQ(record->lastCharacterSelected, row.firstRun ? 0 : 4);
    std::stringstream saved;
    saved << std::ifstream(TempDir() / "GameData.json").rdbuf();
    // The name reaches the file only on a first run. A file that does not exist leaves the text
    // empty, which counts as not saved.
    EXPECT_EQ(saved.str().find("Ada") != std::string::npos, row.firstRun);
    // Until the menu clears the flag, every start hands out the test-mode coins again.
    splash->PredefineValues();
    if (row.testMode) {
      // The second call adds to the first: 10 + 5000 + 5000 = 10010.
      EXPECT_EQ(record->totalCoins, row.coins + 5000);
    }
  }
}

TEST_F(SplashTest, TheBarFillsForItsDurationThenLoadsTheMenusOnce) {
  struct Row {
    float duration;
    int framesToMenu;  // frames stepped after enabling until "UIScene" is active
    float lastBar;
  } rows[] = {
      {3.f, 193, 1.f},  // 192 frames of 1/64 s add up to exactly 3 s; the next one loads
      {0.f, 1, 0.f},    // loads at the first step without touching the bar
      {-1.f, 1, 0.f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.duration);
    TearDown();
    SetUp();
    engine::SceneManager::CreateScene("Test");
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* bar = engine::GameObject::Create("Bar", canvas->transform())->AddComponent<engine::Slider>();
    auto* panel = engine::GameObject::Create("LoadingPanel")->AddComponent<LoadingPanel>();
    panel->loadingBar = bar;
    panel->loadDuration = row.duration;
    // Switched off before the first step, so the five frames that follow prove that nothing loads
    // until the panel is enabled.
    panel->set_enabled(false);
    Step(5);
    EXPECT_FALSE(MenuActive());
    panel->EnableDisableComponent(true);
    int frames = 0;
    float barBefore = 0.f;
    // The limit of 400 frames is about twice the longest row, so a panel that never loads fails
    // the count instead of hanging.
    while (!MenuActive() && frames < 400) {
      // Read before the step, so after the loop it holds the bar as it stood just before the frame
      // that opened the menus.
      if (panel) barBefore = bar->value();
      Step();
      ++frames;
      // Switching it off and on again halfway changes nothing.
      if (frames == 50 && panel) {
        panel->EnableDisableComponent(false);
        panel->EnableDisableComponent(true);
      }
    }
    EXPECT_EQ(frames, row.framesToMenu);
    EXPECT_FLOAT_EQ(barBefore, row.lastBar);
  }
}

}  // namespace

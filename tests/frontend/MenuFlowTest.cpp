/*
 * Plays the menu as a player would, from the main menu through mode selection, level list and
 * versus window into the match and back. Each test opens the menu, sets the saved levels or run
 * variables it needs, then presses controls by path and steps frames. Panel changes show at once,
 * while scene loads take effect some frames later, so panel checks come before the steps and scene
 * checks after them. Table tests begin each case with FreshRun, which replaces the log and the
 * singletons, so ad services and pointers must be fetched again.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenu.h"
#include "frontend/ModeSelection.h"
#include "frontend/VsWindowPanel.h"
#include "match/MatchLinks.h"
#include "match/WinPanel.h"
#include "tests/frontend/MenuFixture.h"
#include "tests/support/FakeAdService.h"

using namespace engine;
using testing_support::FakeAdService;
using testing_support::MenuTest;

namespace {

class MenuFlowTest : public MenuTest {
 protected:
  // A returning player with these levels open, in the menu after its first second.
  void OpenWithLevels(std::vector<std::int32_t> levels) {
    // The menu comes first because loading it brings up the game data that is written next. The
    // levels must be in place before the level list is first shown, as its buttons are built from
    // them then.
    OpenMenu();
    GameDataAccessor::gameData->allLevels = std::move(levels);
    RunSeconds(1.1);
  }
  LevelSelection& OpenLevelList() {
    // Takes the player's route through the mode panel, so that going back from the list has a
    // panel to return to.
    ui().ModeSelectionPanel();
    ui().LevelSelectionPanel();
    Step(2);  // the buttons are built at the panel's first frame
    return *ui().Panel(PanelType::LevelSelection)->GetComponent<LevelSelection>();
  }
  // Locked and Lit read the widgets' own flags, so they also answer while the list is hidden
  // behind another panel.
  static bool Locked(const LevelBtns& b) { return b.lockImg->activeSelf(); }
  static bool Lit(const LevelBtns& b) { return b.highLighter->activeSelf(); }
  int EnvScenes() {
    int n = 0;
    // Adds one for each loaded scene named "Env". Tests expect 1: zero would be a missing
    // backdrop, two a backdrop loaded on top of another.
    for (int i = 0; i < SceneManager::sceneCount(); ++i) n += SceneManager::GetSceneAt(i)->name() == "Env";
    return n;
  }
  std::string ActiveScene() { return SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->name() : ""; }
  std::filesystem::path SaveFile() { return TempDir() / "GameData.json"; }
};

TEST_F(MenuFlowTest, ModeButtonsSlideInOneAfterAnotherEveryTimeThePanelShows) {
  OpenWithLevels({0});
  // The second round shows that the buttons are put back to the start after they have come to rest
  // once.
  for (int show = 0; show < 2; ++show) {
    SCOPED_TRACE(show);
    ui().ModeSelectionPanel();
    auto& modes = *ui().Panel(PanelType::ModeSelection)->GetComponent<ModeSelection>();
    ASSERT_EQ(modes.modeButtons.size(), 4u);
    ASSERT_EQ(modes.originalPositions.size(), 4u);
    auto x = [&](int i) { return modes.modeButtons[i]->anchoredPosition().x; };
    auto rest = [&](int i) { return modes.originalPositions[i].x; };
    // No frame has run since the panel was shown, so all four must already stand at the start
    // offset; otherwise they would flash at their rest places.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(x(i), rest(i) + ModeSelection::kSlideFrom) << i;
    // Half a second (plus the frame the next slide starts in): the first is home, the others wait.
    RunSeconds(0.5 + kDt);
    // Button 1 may have moved a little in its first frame, so it is only required to be short of
    // home, while button 2 must not have moved.
    EXPECT_FLOAT_EQ(x(0), rest(0));
    EXPECT_LT(x(1), rest(1));
    EXPECT_FLOAT_EQ(x(2), rest(2) + ModeSelection::kSlideFrom);
    // Three slides of half a second are left, and each may start a frame late: 3 * 0.5 s plus 3
    // frames.
    RunSeconds(1.5 + 3 * kDt);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(x(i), rest(i)) << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(modes.modeButtons[i]->anchoredPosition().y, modes.originalPositions[i].y);
    ui().GoBack();
  }
}

TEST_F(MenuFlowTest, PlayShowsTheInterstitialThenModesOrStraightIntoLuckyShot) {
  for (GameStatus status : {GameStatus::postLaunch, GameStatus::preLaunch}) {
    SCOPED_TRACE(static_cast<int>(status));
    FreshRun();
    OpenWithLevels({0});
    // No ad is ready, yet the request is counted and Play must go on without waiting for one.
    FakeAdService* ads = FakeAdService::Create(FakeAdService::Mode::NotReady);
    vars().GameStatus = status;
    Press("MenuCanvas/Panels/MainMenu/PlayButton");
    EXPECT_EQ(ads->interstitials, 1);
    if (status == GameStatus::postLaunch) {
      EXPECT_EQ(ui().currentPanel, PanelType::ModeSelection);
      EXPECT_TRUE(BackButtonShown());
    } else {
      // The scene load is only queued by the press, so the menu is still there with its panel
      // unchanged. Three frames later the new scene is active.
      EXPECT_EQ(ui().currentPanel, PanelType::MainMenu);
      Step(3);
      EXPECT_EQ(ActiveScene(), "LuckyShot");
      EXPECT_EQ(EnvScenes(), 1);
    }
  }
}

TEST_F(MenuFlowTest, TheTournamentButtonAlwaysStartsANewLadder) {
  OpenWithLevels({0});
  // Stands for a ladder left halfway; the button has to set it back to 0.
  vars().tourn_Round = 2;
  ui().ModeSelectionPanel();
  // Four slides of half a second take 2.0 s, and the rest is slack for late frames, so the button
  // is at its place when pressed.
  RunSeconds(2.1);
  Press("MenuCanvas/Panels/ModeSelection/TournamentButton");
  EXPECT_EQ(vars().tourn_Round, 0);
  EXPECT_TRUE(vars().isTournament);
  EXPECT_EQ(ui().currentPanel, PanelType::TournmentSelection);
}

TEST_F(MenuFlowTest, TheLevelListFollowsTheSavedLevels) {
  struct Case {
    std::vector<std::int32_t> saved;
    std::vector<bool> locked;
    int lit;
  };
  // A saved level opens its button and the lit one is the newest that exists: {0, 2} opens 0 and 2
  // and lights 2. With nothing saved, -1 matches no index and none is lit. In {3, 99, -1} the last
  // two lie outside the five buttons and are passed over, which leaves 3 open and lit.
  const Case cases[] = {
      {{0, 2}, {false, true, false, true, true}, 2},
      {{}, {true, true, true, true, true}, -1},
      {{0, 1, 2, 3, 4}, {false, false, false, false, false}, 4},
      {{3, 99, -1}, {true, true, true, false, true}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.saved));
    FreshRun();
    OpenWithLevels(c.saved);
    LevelSelection& list = OpenLevelList();
    ASSERT_EQ(list.allLevelsBtns.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      const LevelBtns& b = *list.allLevelsBtns[i];
      // Object names count from 0 and labels from 1: object "3" reads "LEVEL 4". The press paths
      // use the object name.
      EXPECT_EQ(b.gameObject()->name(), std::to_string(i));
      EXPECT_EQ(b.levelNumber->text(), "LEVEL " + std::to_string(i + 1));
      EXPECT_NE(b.renderImg->sprite, nullptr);
      EXPECT_EQ(Locked(b), c.locked[i]) << i;
      EXPECT_EQ(Lit(b), i == c.lit) << i;
    }
    // A locked level's own button does nothing.
    for (int i = 0; i < 5; ++i)
      if (c.locked[i]) {
        Press("MenuCanvas/Panels/LevelSelection/ScrollView/Content/" + std::to_string(i));
        EXPECT_EQ(ui().currentPanel, PanelType::LevelSelection);
      }
  }
  // FreshRun replaced the log for each case, so this looks at the last one, where the levels 99
  // and -1 must be passed over without an error.
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

TEST_F(MenuFlowTest, PressingASavedLevelOpensTheVersusWindowAndSavesEveryTime) {
  OpenWithLevels({0, 2});
  // Already the level about to be pressed, so the press changes nothing here and must still save.
  // The file is removed first so that finding it again proves a new write.
  GameDataAccessor::gameData->lastEnvSelected = 2;
  OpenLevelList();
  std::filesystem::remove(SaveFile());
  Press("MenuCanvas/Panels/LevelSelection/ScrollView/Content/2");
  EXPECT_EQ(ui().currentPanel, PanelType::VsWindow);
  EXPECT_FALSE(TopBarShown());
  EXPECT_EQ(vars().currentLevelSelected, 2);
  EXPECT_FALSE(vars().isUIShown);
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_EQ(GameDataAccessor::gameData->lastEnvSelected, 2);
}

TEST_F(MenuFlowTest, ALockedLevelOpensForTheVisitOnlyWhenTheRewardIsEarned) {
  struct Case {
    const char* name;
    bool service;
    FakeAdService::Mode mode;
    bool opens;
  };
  // Only the rewarded case may open the level; having no service, no ad or an ad closed early must
  // leave it as it was.
  for (const Case& c : {Case{"no ad service", false, FakeAdService::Mode::NotReady, false},
                        Case{"not ready", true, FakeAdService::Mode::NotReady, false},
                        Case{"closed early", true, FakeAdService::Mode::ClosedEarly, false},
                        Case{"rewarded", true, FakeAdService::Mode::Rewards, true}}) {
    SCOPED_TRACE(c.name);
    FreshRun();
    OpenWithLevels({0, 1});
    if (c.service) FakeAdService::Create(c.mode);
    LevelSelection& list = OpenLevelList();
    Press("MenuCanvas/Panels/LevelSelection/ScrollView/Content/3/LockImg/WatchAdButton");
    const LevelBtns& three = *list.allLevelsBtns[3];
    EXPECT_EQ(Locked(three), !c.opens);
    EXPECT_EQ(Lit(three), c.opens);
    // Level 1 is the newest saved one and lit at first. A reward moves the light to 3, so exactly
    // one of the two is lit in each case.
    EXPECT_EQ(Lit(*list.allLevelsBtns[1]), !c.opens);
    // Compares two truths: the current level is 3 if, and only if, the ad was rewarded.
    EXPECT_EQ(vars().currentLevelSelected == 3, c.opens);
    if (!c.service) {
      EXPECT_TRUE(log->Has(LogType::Info, "No ad service: no rewarded ad is ready."));
    }
    if (!c.opens) continue;
    EXPECT_TRUE(log->Has(LogType::Info, "Unlock Level : 3"));
    // Played, but neither remembered nor saved.
    std::filesystem::remove(SaveFile());
    // The level plays like an open one, but allLevels stays {0, 1} and no file appears, so the
    // unlock ends with this visit.
    Press("MenuCanvas/Panels/LevelSelection/ScrollView/Content/3");
    EXPECT_EQ(ui().currentPanel, PanelType::VsWindow);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(GameDataAccessor::gameData->allLevels, (std::vector<std::int32_t>{0, 1}));
  }
  {
    // Still in the run of the last case, with its list of five buttons. Indexes run from 0 to 4,
    // so 7 and -1 must be logged instead of used.
    LevelSelection* list = ui().Panel(PanelType::LevelSelection)->GetComponent<LevelSelection>();
    list->UnlockLevelTemp(7);
    EXPECT_TRUE(log->Has(LogType::Error, "UnlockLevelTemp: Index out of bounds: 7"));
    list->UnlockLevelTemp(-1);
    EXPECT_TRUE(log->Has(LogType::Error, "UnlockLevelTemp: Index out of bounds: -1"));
  }
}

TEST_F(MenuFlowTest, InATournamentALevelGoesStraightToTheMatch) {
  OpenWithLevels({0});
  OpenLevelList();
  // Set after the list is built, which shows that the flag is read at the press.
  vars().isTournament = true;
  Press("MenuCanvas/Panels/LevelSelection/ScrollView/Content/0");
  // The versus window is skipped. This has to be checked before the steps, because the menu and
  // its UI manager are gone once the match has loaded.
  EXPECT_EQ(ui().currentPanel, PanelType::LevelSelection);
  Step(3);
  EXPECT_EQ(ActiveScene(), "GamePlay");
  EXPECT_EQ(EnvScenes(), 1);
}

// The versus window from the level press to the match: the roulette's avatar changes, the
// typing and the dots, and the load with exactly one backdrop.
TEST_F(MenuFlowTest, TheVersusWindowSpinsSlowsDrawsTheOpponentAndLoadsTheMatch) {
  OpenWithLevels({0});
  OpenLevelList();
  Press("MenuCanvas/Panels/LevelSelection/ScrollView/Content/0");
  auto* vs = ui().Panel(PanelType::VsWindow)->GetComponent<VsWindowPanel>();
  Ref<Image> opponent = vs->aiPlayerData.playerImg;
  Ref<Text> status = vs->searchingText;
  std::shared_ptr<Sprite> last = opponent->sprite;
  int changes = 0;
  double searchStarted = -1, loadedAt = -1, typedAt = -1;
  double t = 0;
  std::vector<std::string> dots;
  while (t < 6.0 && loadedAt < 0) {
    Step();
    t += kDt;
    if (searchStarted < 0 && vs && vs->isSearching) {
      // The flag is seen after a step, so the search began at the start of that frame, one kDt
      // earlier.
      searchStarted = t - kDt;
      EXPECT_EQ(vs->playerData.playerName->text(), MatchLinks::ProfilePlayerName());
      EXPECT_EQ(vs->aiPlayerData.playerName->text(), vars().aiNameSelected);
    }
    // Leaves the loop before the widgets are read, as the avatar image and the status text belong
    // to the menu that the match replaces.
    if (ActiveScene() == "GamePlay") {
      loadedAt = t;
      break;
    }
    // Counts changes of the sprite itself, so the same avatar drawn twice in a row adds nothing.
    if (opponent->sprite != last) {
      ++changes;
      last = opponent->sprite;
    }
    const std::string& now = status->text();
    if (typedAt < 0 && now == "Waiting for Opponent") typedAt = t;
    // Starts with the full sentence and keeps each new text once, so the dots come out in order
    // however many frames each one stays.
    if (typedAt >= 0 && (dots.empty() || dots.back() != now)) dots.push_back(now);
  }
  ASSERT_GE(searchStarted, 0);
  ASSERT_GE(loadedAt, 0);
  // 19 avatars; the first shows at the start, and the drawn one may repeat the last shown.
  EXPECT_GE(changes, 18);
  EXPECT_LE(changes, 19);
  const double searched = loadedAt - searchStarted;
  EXPECT_GE(searched, 3.054);
  // Waits end on whole frames and so can only run long: 19 of them by up to a frame each, with one
  // more frame to spare.
  EXPECT_LE(searched, 3.054 + 20 * kDt);  // each of the 19 waits may end up to a frame late
  // The sentence has 20 characters, so 2.0 s is 0.1 s for each. Each may come up to a frame late,
  // and one frame is left over.
  EXPECT_NEAR(typedAt - searchStarted, 2.0, 21 * kDt);
  ASSERT_GE(dots.size(), 3u);
  EXPECT_EQ(dots[0], "Waiting for Opponent");
  EXPECT_EQ(dots[1], "Waiting for Opponent.");
  EXPECT_EQ(dots[2], "Waiting for Opponent..");
  // The drawn opponent is a number from 0 to 7, a smaller range than the 19 avatars that spin
  // past.
  EXPECT_GE(vars().aiSelectedNum, 0);
  EXPECT_LT(vars().aiSelectedNum, 8);
  Step(3);
  EXPECT_EQ(EnvScenes(), 1);
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

TEST_F(MenuFlowTest, TheSearchEndsWithTheAnnouncementAndGuardsAgainstASecondStart) {
  OpenWithLevels({0});
  ui().VsWindowPanel();
  auto* vs = ui().Panel(PanelType::VsWindow)->GetComponent<VsWindowPanel>();
  RunSeconds(0.5);
  ASSERT_TRUE(vs->isSearching);
  ASSERT_TRUE(vs->isAnimating);
  // A second start must add no routine, or two spins would write to the same image and text.
  // drawsBefore holds the number of errors logged so far.
  const int routines = Routines::CountRunning(vs);
  const int drawsBefore = log->Count(LogType::Error);
  vs->StartEverythingAfterAnimation();
  EXPECT_EQ(Routines::CountRunning(vs), routines);
  EXPECT_EQ(log->Count(LogType::Error), drawsBefore);
  EXPECT_EQ(vs->aiPlayerData.playerName->text(), vars().aiNameSelected);
  vs->StopAnimatingText();
  EXPECT_EQ(vs->searchingText->text(), "Opponent Found!");
  EXPECT_FALSE(vs->isAnimating);
  // The announcement queues the match. No frame has run since, so the load is still pending.
  EXPECT_TRUE(SceneManager::hasPendingLoads());
}

TEST_F(MenuFlowTest, AVersusWindowWithoutAvatarsStillFindsCharacterZero) {
  OpenWithLevels({0});
  // Creates the panel without showing it, so that the empty avatar set is in place before the
  // search begins.
  ui().InstantiatePanel(PanelType::VsWindow)->GetComponent<VsWindowPanel>()->avatarSprites =
      std::make_shared<LevelRenderers>();
  // A value left from an earlier draw, so the 0 at the end proves that the window wrote it.
  vars().aiSelectedNum = 5;
  ui().VsWindowPanel();
  // A full spin takes over three seconds; with no avatars there is nothing to wait for and the
  // match is there within 0.6 s.
  RunSeconds(0.6);
  EXPECT_EQ(ActiveScene(), "GamePlay");
  EXPECT_EQ(vars().aiSelectedNum, 0);
}

// The whole loop a player makes, by pressing buttons: menu, Play, Career, a level, the versus
// window, the match, the result's Continue and the menu again, with each place's music.
TEST_F(MenuFlowTest, FromTheMenuIntoAMatchAndBack) {
  OpenWithLevels({0});
  // The same pointer is used in the menu, the match and the menu again, so the sound manager has
  // to outlive the scene changes.
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  MatchLinks::PlayMenuMusicWithFade();
  Press("MenuCanvas/Panels/MainMenu/PlayButton");
  RunSeconds(2.1);
  Press("MenuCanvas/Panels/ModeSelection/CareerButton");
  Step(2);
  Press("MenuCanvas/Panels/LevelSelection/ScrollView/Content/0");
  // Covers the search of about 3.05 s, its late frames and the scene load.
  RunSeconds(4.0);
  ASSERT_EQ(ActiveScene(), "GamePlay");
  EXPECT_EQ(EnvScenes(), 1);
  // The UI manager goes with the menu, so ui() must not be called until the menu is back.
  EXPECT_EQ(GlobalUIManager::Instance(), nullptr);
  // The menu music has faded out for the match, which starts its own once the point is set up.
  RunSeconds(1.5);
  EXPECT_TRUE(!sound->IsMusicPlaying() || sound->currentMusic == sound->soundClips->musicClips.gamePlayMusic);
  // The result panel's Continue takes the player home.
  GameObject::Create("Result")->AddComponent<WinPanel>()->ContinueBtnReference();
  Step(3);
  ASSERT_EQ(ActiveScene(), "UIScene");
  ASSERT_NE(GlobalUIManager::Instance(), nullptr);
  EXPECT_EQ(ui().currentPanel, PanelType::MainMenu);
  EXPECT_EQ(sound->currentMusic, sound->soundClips->musicClips.mainMenuMusic);
  EXPECT_EQ(EnvScenes(), 1);
}

TEST_F(MenuFlowTest, EscapeIsTheBackKey) {
  OpenWithLevels({0});
  ui().ModeSelectionPanel();
  ui().LevelSelectionPanel();
  Input::scripted().PressKey("Escape");
  Step();
  EXPECT_EQ(ui().currentPanel, PanelType::ModeSelection);
  // Opened from the mode selection, so a working back key would show that panel again and the
  // check below would catch it.
  ui().VsWindowPanel();
  Input::scripted().PressKey("Escape");
  Step();
  // The search cannot be left.
  EXPECT_EQ(ui().currentPanel, PanelType::VsWindow);
}

}  // namespace

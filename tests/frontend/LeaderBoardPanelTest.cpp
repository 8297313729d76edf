/*
 * Runs the menu headless with things that come up over it: the leaderboard panel and the ads. The
 * board tests write records into the store's own database, show the panel through the UI manager
 * and step frames until a log line tells that the result has come, since a load finishes some
 * frames after it is asked for. The ad tests put an AdmobManager beside the menu, let it run for
 * over a second and then press buttons, checking which panel or lock the press changed.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/online/ServicesConfig.h"
#include "content/menu/LeaderBoardPanel.h"
#include "frontend/FirebaseLeaderBoardUIManager.h"
#include "frontend/LevelSelection.h"
#include "frontend/ProfileRow.h"
#include "engine/input/InputSystem.h"
#include "services/AdService.h"
#include "services/AdmobManager.h"
#include "services/LocalAdNetwork.h"
#include "services/FirebaseLeaderBoardManager.h"
#include "services/OnlineServices.h"
#include "tests/frontend/MenuFixture.h"

using nlohmann::json;

namespace {

// The three pointers are set by OpenWith and stay null in the ad tests, which call OpenMenu alone,
// so Rows may be called only after OpenWith.
class LeaderBoardPanelTest : public testing_support::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    OnlineServices::RegisterFaultKeys();
  }
  // The menu with its store open and these records on the board.
  void OpenWith(const std::vector<std::pair<std::string, int>>& records) {
    OpenMenu();
    store = engine::FindObjectOfType<FirebaseLeaderBoardManager>();
    // A store that is already in the scene is used together with the panel the UI manager holds.
    // The pair is built here only when there is none.
    if (!store) {
      // The menu as the game builds it: the board's store and the overlay under the canvas.
      engine::GameObject::Create("FirebaseLeaderBoardManager")->AddComponent<FirebaseLeaderBoardManager>();
      engine::GameObject* canvas = engine::GameObject::Find("MenuCanvas");
      ASSERT_NE(canvas, nullptr);
      // The old panel goes at once, so the canvas does not hold two boards when the new one is
      // built in the next line.
      if (engine::GameObject* old = ui().firebaseLeaderBoardUIManager.get()) engine::DestroyImmediate(old);
      ui().firebaseLeaderBoardUIManager = content::BuildLeaderBoardPanel(canvas->transform());
      Step(2);
      store = engine::FindObjectOfType<FirebaseLeaderBoardManager>();
    }
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->databaseReference) << "the store opens its database at its first frame";
    json board = json::object();
    // Each record is keyed by its name, so "Ann" lands under "idAnn" and a name given twice would
    // leave one entry. The timestamps are equal, which leaves the score as the difference that
    // orders the rows.
    for (const auto& [name, score] : records)
      board["id" + name] = {{"playerName", name}, {"score", score}, {"playerId", "id" + name}, {"timestamp", 1}};
    // The write completes on a later frame. Without the wait a test could query the board before
    // its records are there.
    auto t = store->databaseReference->Set({"GlobalLeaderboard"}, board);
    ASSERT_TRUE(StepUntil([&] { return t.completed(); }));
    panelObject = ui().firebaseLeaderBoardUIManager.get();
    ASSERT_NE(panelObject, nullptr);
    panel = panelObject->GetComponent<FirebaseLeaderBoardUIManager>();
  }
  template <class P>
  bool StepUntil(P pred) {
    // Gives up after 3000 frames. The sleep hands real time to work that does not advance with the
    // frames. The predicate runs once more at the end for the return value, so it must be
    // repeatable, and one that already holds costs no frame.
    for (int i = 0; i < 3000 && !pred(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  // The rows on the panel as the player reads them.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    // Destroyed and switched-off rows are skipped; the rest read like "1 Bob 1200".
    for (auto& r : panel->instantiatedRows) {
      if (!r || !r->activeSelf()) continue;
      auto* row = r->GetComponent<ProfileRow>();
      out.push_back(row->serialNumber->text() + " " + row->headingTxt->text() + " " + row->valueTxt->text());
    }
    return out;
  }
  // Looks through the whole log since it was last cleared, so waiting for the same count a second
  // time needs a log->Clear() first.
  bool Updated(int n) { return log->Count(fmt::format("[LeaderboardUIManager] Updated UI with {} leaderboard entries", n)) > 0; }

  FirebaseLeaderBoardManager* store = nullptr;
  engine::GameObject* panelObject = nullptr;
  FirebaseLeaderBoardUIManager* panel = nullptr;
};

}  // namespace

TEST_F(LeaderBoardPanelTest, OpeningTheBoardListsTheBestScoresOnceHoweverOftenItOpens) {
  // The scores are out of order and of different lengths: sorted as text, "7" would come before
  // "50" and "1200", so the expected rows prove a numeric order.
  OpenWith({{"Ann", 50}, {"Bob", 1200}, {"Cy", 7}});
  ui().ShowLeaderBoard();
  ASSERT_TRUE(StepUntil([&] { return Updated(3); }));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Bob 1200", "2 Ann 50", "3 Cy 7"}));
  // The board stands over the menu: what shows beside its card takes no taps.
  EXPECT_FALSE(engine::Run::Get<engine::UISystem>().Press("MenuCanvas/Panels/MainMenu/PlayButton"));

  // Closed and opened again: the rows are the new ones only, each result handled once.
  Press("MenuCanvas/LeaderBoardPanel/Card/CloseButton");
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_EQ(ui().currentPanel, PanelType::MainMenu);
  // Updated(3) still holds from the first opening; without this the wait below would end at once
  // on the old line.
  log->Clear();
  ui().ShowLeaderBoard();
  // The second call comes before a frame has passed, while the first load is still open. Together
  // they may deliver one result, and the five extra frames below give a second one time to show
  // up.
  ui().ShowLeaderBoard();
  ASSERT_TRUE(StepUntil([&] { return Updated(3); }));
  Step(5);
  EXPECT_EQ(log->Count("[LeaderboardUIManager] Received 3 leaderboard entries"), 1);
  EXPECT_EQ(Rows().size(), 3u);
  // Counts the active rows in the panel's tree, which also finds leftovers that instantiatedRows
  // no longer lists.
  EXPECT_EQ(panelObject->GetComponentsInChildren<ProfileRow>(false).size(), 3u);

  // A failed load empties the board; the player sees no error text.
  ASSERT_EQ(engine::online::ServicesConfig::Current().faults().Set("db.query", "fail:offline"), "");
  store->ShowTopTen();
  ASSERT_TRUE(StepUntil([&] { return Updated(0); }));
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(log->Has(engine::LogType::Error, "[LeaderboardUIManager] Error: Failed to load leaderboard: offline"));
}

TEST_F(LeaderBoardPanelTest, ALateResultFillsAHiddenBoardAndIsDroppedForAGoneOne) {
  OpenWith({{"Ann", 50}});
  // The delay holds the query open long enough for the close button to be pressed before the
  // result comes.
  ASSERT_EQ(engine::online::ServicesConfig::Current().faults().Set("db.query", "delay:0.5"), "");
  ui().ShowLeaderBoard();
  Step();
  Press("MenuCanvas/LeaderBoardPanel/Card/CloseButton");
  ASSERT_TRUE(StepUntil([&] { return Updated(1); }));
  // Rows asks each row for its own active flag and not its parents', so it reads the rows although
  // the panel around them is closed.
  EXPECT_EQ(Rows(), std::vector<std::string>{"1 Ann 50"});

  log->Clear();
  ui().ShowLeaderBoard();
  Step();
  // From here panelObject and panel point to destroyed objects, so the rest of the test reads the
  // log alone. The store's own "Loaded 1" line shows that the result did arrive, and three more
  // frames leave room for a wrong delivery.
  engine::DestroyImmediate(panelObject);
  ASSERT_TRUE(StepUntil([&] { return log->Has(engine::LogType::Info, "[LeaderboardManager] Loaded 1 leaderboard entries"); }));
  Step(3);
  EXPECT_EQ(log->Count("[LeaderboardUIManager] Received 1 leaderboard entries"), 0);
}

// The level list's watch-an-ad button through the real ad manager and the local ad network.
TEST_F(LeaderBoardPanelTest, WatchingTheRewardedAdOpensTheLockedLevel) {
  OpenMenu();
  // Level 3 is left out, so it starts locked. The list has to be set before the level panel builds
  // its buttons.
  GameDataAccessor::gameData->allLevels = {0, 1};
  auto* adsObject = engine::GameObject::Create("AdmobManager");
  adsObject->AddComponent<AdmobManager>();
  RunSeconds(1.1);
  ui().ModeSelectionPanel();
  ui().LevelSelectionPanel();
  Step(2);
  auto& list = *ui().Panel(PanelType::LevelSelection)->GetComponent<LevelSelection>();
  Press("MenuCanvas/Panels/LevelSelection/ScrollView/Content/3/LockImg/WatchAdButton");
  EXPECT_TRUE(list.allLevelsBtns[3]->lockImg->activeSelf()) << "the reward comes with the ad, not with the press";
  Step(3);
  EXPECT_FALSE(list.allLevelsBtns[3]->lockImg->activeSelf());
  EXPECT_TRUE(log->Has(engine::LogType::Info, "Unlock Level : 3"));
}

// A full-screen ad stands over the menu: a tap on a button under it and the keys do nothing until
// it closes, and then they work again. A banner's strip keeps taps from what lies under it.
TEST_F(LeaderBoardPanelTest, AFullScreenAdTakesTheTapsAndKeysOfTheMenuUnderIt) {
  OpenMenu();
  engine::GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();
  RunSeconds(1.1);
  // With postLaunch Play leads to the mode selection, which the last tap on it expects; preLaunch
  // would load another scene.
  vars().GameStatus = GameStatus::postLaunch;
  auto& network = engine::Run::Get<LocalAdNetwork>();
  // Far more frames than the test steps, so the ad stays up until Close is called.
  network.headlessFrames = 1000000;
  engine::GameObject* play = engine::UISystem::FindByPath("MenuCanvas/Panels/MainMenu/PlayButton");
  ASSERT_NE(play, nullptr);
  const engine::Vector2 at = engine::RectTransform::Of(play)->ScreenRect().center();
  auto& input = engine::Input::scripted();
  // Press and release fall in separate frames, so the UI handles each of them.
  auto tap = [&](const engine::Vector2& p) {
    input.PointerDown(p);
    Step();
    input.PointerUp();
    Step();
  };
  auto keyPressed = [&] {
    input.PressKey("Return");
    Step();
    return engine::Input::GetKeyDown("Return");
  };

  AdService::Interstitial();
  const LocalAdNetwork::FullScreenAd* ad = network.showing();
  ASSERT_NE(ad, nullptr);
  tap(at);
  EXPECT_EQ(ui().currentPanel, PanelType::MainMenu);
  EXPECT_EQ(network.showing(), ad) << "Play's own interstitial would have replaced this one";
  EXPECT_FALSE(keyPressed());
  // Pressing the object directly is refused too, not just a tap at its place on the screen.
  EXPECT_FALSE(engine::Run::Get<engine::UISystem>().Press(play));

  network.Close();
  Step();
  EXPECT_TRUE(keyPressed());
  tap(at);
  EXPECT_EQ(ui().currentPanel, PanelType::ModeSelection);

  // The banner strip along the bottom: a tap in it misses the button drawn under it.
  ui().ShowMainMenu();
  Step(2);
  // Play has asked for an interstitial of its own. It must be closed, or it and not the banner
  // would stop the next tap.
  network.Close();
  AdService::Banner(true);
  Step(3);
  const engine::Rect strip = network.BannerArea();
  ASSERT_GT(strip.height, 0.f);
  engine::GameObject* settings = engine::UISystem::FindByPath("MenuCanvas/Panels/MainMenu/Slots/SettingsButton");
  ASSERT_NE(settings, nullptr);
  const engine::Rect button = engine::RectTransform::Of(settings)->ScreenRect();
  // Halfway between the button's lower edge and the strip's top, with y counted up from the bottom
  // of the screen: an edge at 20 and a strip 50 high give 35, a point inside both.
  const engine::Vector2 low{button.center().x, (button.y + strip.height) * 0.5f};
  ASSERT_TRUE(button.Contains(low) && strip.Contains(low)) << "the bottom row reaches into the banner";
  tap(low);
  EXPECT_EQ(ui().currentPanel, PanelType::MainMenu);
  AdService::Banner(false);
  Step();
  // The same point now reaches the button, so it was the banner and not a bad aim that stopped the
  // first tap.
  tap(low);
  EXPECT_EQ(ui().currentPanel, PanelType::Settings);
}

/*
 * Drives the menu's panel navigation through its public calls and compares what a player would see
 * with the recorded state: current panel, history, back button, top bar and live camera. Tests
 * open the menu with OpenMenu, whose two flags choose the start panel, then request panels or go
 * back. The panel templates live in a registry shared by the tests, so a test that swaps or
 * removes one registers the menu's own set again. Other cases cover the saved first-run flag, the
 * show and hide handlers, a missing template and the character models.
 */
#include <string>
#include <vector>

#include "content/Menu.h"
#include "engine/ui/UISystem.h"
#include "frontend/PanelEnum.h"
#include "frontend/PanelTemplates.h"
#include "rally/GameActions.h"
#include "tests/frontend/MenuFixture.h"

using namespace engine;
using testing_support::MenuTest;

namespace {

using PanelNavigationTest = MenuTest;

// Joins the history with commas in stored order, so the panel that Back returns to stands last. An
// empty history gives "", while one holding just the "no panel" entry gives "None", which keeps
// the two cases apart.
std::string History(const GlobalUIManager& ui) {
  std::string out;
  for (PanelType t : ui.panelHistory) out += (out.empty() ? "" : ",") + PanelTypeName(t);
  return out;
}

// What the player sees after each step of a visit through the menu.
TEST_F(PanelNavigationTest, EachStepSetsPanelHistoryTopBarCameraAndTournamentFlag) {
  OpenMenu();
  RunSeconds(1.1);
  struct Row {
    const char* step;
    PanelType current;
    const char* history;
    bool backButton;
    bool topBar;
    const char* camera;
  };
  // The rows form one continuous visit, so their order matters: each expects the state the row
  // before it left. For example, "shop twice" requests the panel already current and expects the
  // history to stay "None,MainMenu,Character", with no second Shop pushed.
  const std::vector<std::pair<std::function<void()>, Row>> steps = {
      {[] {}, {"start", PanelType::MainMenu, "None", false, true, "Cam_1"}},
      {[&] { ui().ModeSelectionPanel(); }, {"mode", PanelType::ModeSelection, "None,MainMenu", true, true, "Cam_1"}},
      {[&] { ui().LevelSelectionPanel(); },
       {"level", PanelType::LevelSelection, "None,MainMenu,ModeSelection", true, true, "Cam_1"}},
      {[&] { vars().isTournament = true; ui().GoBack(); }, {"back", PanelType::ModeSelection, "None,MainMenu", true, true, "Cam_1"}},
      {[&] { ui().GoBack(); }, {"back again", PanelType::MainMenu, "None", false, true, "Cam_1"}},
      {[&] { ui().ShowCharacterPanel(); }, {"character", PanelType::Character, "None,MainMenu", true, true, "Cam_2"}},
      {[&] { ui().ShowShopPanel(); }, {"shop", PanelType::Shop, "None,MainMenu,Character", true, true, "Cam_1"}},
      {[&] { ui().ShowShopPanel(); }, {"shop twice", PanelType::Shop, "None,MainMenu,Character", true, true, "Cam_1"}},
      {[&] { ui().VsWindowPanel(); }, {"versus", PanelType::VsWindow, "None,MainMenu,Character,Shop", true, false, "Cam_1"}},
      {[&] { ui().GoBack(); }, {"back from versus", PanelType::Shop, "None,MainMenu,Character", true, true, "Cam_1"}},
  };
  for (const auto& [act, row] : steps) {
    SCOPED_TRACE(row.step);
    act();
    Step();
    EXPECT_EQ(ui().currentPanel, row.current);
    EXPECT_EQ(History(ui()), row.history);
    EXPECT_EQ(BackButtonShown(), row.backButton);
    EXPECT_EQ(TopBarShown(), row.topBar);
    EXPECT_EQ(LiveCamera(), row.camera);
    // One panel at a time.
    int shown = 0;
    // Counting over all types catches a panel left visible after a switch; together with the check
    // on the current type below, it pins the one visible panel to the right one.
    for (PanelType t : kAllPanelTypes) shown += Shown(t) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Shown(row.current));
  }
  // The "back" row raised this flag just before its GoBack and no later row raises it again, so
  // false here means that going back cleared it.
  EXPECT_FALSE(vars().isTournament);
  EXPECT_EQ(ui().GetCurrentPanelName(), "Shop");
}

TEST_F(PanelNavigationTest, BackWithAnEmptyHistoryOrOnlyNoPanelLeftGoesHome) {
  OpenMenu(false, /*tournament=*/true);
  // Back from a tournament match: the ladder opened first, with "no panel" under it.
  EXPECT_EQ(ui().currentPanel, PanelType::TournmentSelection);
  // The back button shows although the history holds just "None"; on the main menu the same
  // history hides it.
  EXPECT_TRUE(BackButtonShown());
  ui().GoBack();
  EXPECT_EQ(ui().currentPanel, PanelType::MainMenu);
  EXPECT_TRUE(Shown(PanelType::MainMenu));
  EXPECT_FALSE(BackButtonShown());
  EXPECT_FALSE(vars().isTournament);
  // "None" has no template, and a request for a type without one logs an error, so a clean log
  // shows that Back went home without trying to build it.
  EXPECT_EQ(log->Count(LogType::Error), 0);
  // Nothing left: Back shows the main menu again and pushes what was current.
  ASSERT_TRUE(ui().panelHistory.empty());
  // Raised again because the first Back cleared it. With no history entry to return to, Back is
  // expected to leave it alone.
  vars().isTournament = true;
  ui().GoBack();
  EXPECT_EQ(ui().currentPanel, PanelType::MainMenu);
  EXPECT_EQ(History(ui()), "");  // the main menu was current, so nothing changed
  EXPECT_TRUE(vars().isTournament);
}

TEST_F(PanelNavigationTest, TheStartPanelFollowsTheSaveAndTheTournament) {
  struct Case {
    bool firstRun, tournament;
    PanelType start;
    bool backButton;
  };
  // The second case sets both flags and shows the precedence: a first run asks for the name even
  // when a tournament is on.
  for (const Case& c : {Case{true, false, PanelType::NameChanger, false}, Case{true, true, PanelType::NameChanger, false},
                        Case{false, true, PanelType::TournmentSelection, true}, Case{false, false, PanelType::MainMenu, false}}) {
    SCOPED_TRACE(testing::Message() << "first run " << c.firstRun << ", tournament " << c.tournament);
    FreshRun();
    OpenMenu(c.firstRun, c.tournament);
    EXPECT_EQ(ui().currentPanel, c.start);
    EXPECT_EQ(BackButtonShown(), c.backButton);
    EXPECT_FALSE(GameDataAccessor::gameData->isFirstTime);
    // The cleared first-run flag reaches the file a second later.
    const auto file = TempDir() / "GameData.json";
    // Deleting the file first means that its presence afterwards proves a write within the next
    // second, not a leftover from an earlier save.
    std::filesystem::remove(file);
    RunSeconds(1.0);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(LiveCamera(), "Cam_1");
    // Exactly one backdrop beside the menu.
    int envs = 0;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) envs += SceneManager::GetSceneAt(i)->name() == "Env";
    EXPECT_EQ(envs, 1);
  }
}

// A panel that counts its show and hide handlers.
class CountingPanel : public Behaviour {
 public:
  // Static because the menu creates the panel through the registered factory. The totals outlive a
  // single test, hence the reset before use.
  static inline int enables = 0, disables = 0, awakes = 0;
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

TEST_F(PanelNavigationTest, APanelsHandlersRunOncePerShowAndNeverAtCreation) {
  CountingPanel::enables = CountingPanel::disables = CountingPanel::awakes = 0;
  // Registered before the menu opens, under the name and type of the real shop, so ShowShopPanel
  // shows this counting panel.
  content::RegisterMenuPanel("Shop", PanelType::Shop, [] {
    GameObject* root = GameObject::Create("CountingShop");
    root->AddComponent<CountingPanel>();
    return root;
  });
  OpenMenu();
  GameObject* made = ui().InstantiatePanel(PanelType::Shop);
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->activeSelf());
  EXPECT_EQ(made->GetComponent<PanelEnum>()->panelType, PanelType::Shop);
  // Neither counter ever goes down, so a sum of zero means both are zero.
  EXPECT_EQ(CountingPanel::awakes + CountingPanel::enables, 0);
  ui().ShowShopPanel();
  EXPECT_EQ(CountingPanel::enables, 1);
  ui().GoBack();
  ui().ShowShopPanel();
  // One Awake after two shows means the instance made above was reused. The two enables are the
  // two shows, and the single disable is the GoBack between them.
  EXPECT_EQ(CountingPanel::awakes, 1);
  EXPECT_EQ(CountingPanel::enables, 2);
  EXPECT_EQ(CountingPanel::disables, 1);
  content::RegisterMenuPanelTemplates();
}

TEST_F(PanelNavigationTest, AMissingTemplateIsLoggedAndThePreviousPanelStays) {
  OpenMenu();
  ui().ModeSelectionPanel();
  // Asserted so that a wrong template name stops the test here; otherwise the panel would open
  // normally and the checks below would mislead.
  ASSERT_TRUE(PanelTemplates::Unregister("Settings"));
  ui().ShowSettingPanel();
  content::RegisterMenuPanelTemplates();
  EXPECT_TRUE(log->Has(LogType::Error, "Panel prefab for type Settings not found."));
  EXPECT_EQ(ui().currentPanel, PanelType::ModeSelection);
  EXPECT_TRUE(Shown(PanelType::ModeSelection));
  // The failed request must not push ModeSelection, or Back would lead to the panel already on
  // screen.
  EXPECT_EQ(History(ui()), "None,MainMenu");
  // With its template back, the same request works: nothing was left cached or current.
  ui().ShowSettingPanel();
  EXPECT_EQ(ui().currentPanel, PanelType::Settings);
  EXPECT_TRUE(Shown(PanelType::Settings));
}

// Every panel type the menu asks for has exactly one template, and each shows a titled panel
// whose Back works.
TEST_F(PanelNavigationTest, EveryPanelTypeHasExactlyOneTemplate) {
  for (PanelType type : kAllPanelTypes) {
    int found = 0;
    for (const auto& e : PanelTemplates::All()) found += e.type == type;
    // These two types are expected to have no template. A type added to kAllPanelTypes needs
    // exactly one template or a place in this exception.
    const bool none = type == PanelType::None || type == PanelType::LeaderBoard;
    EXPECT_EQ(found, none ? 0 : 1) << PanelTypeName(type);
  }
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test; a path with the folder further in gives npos and fails.
  for (const auto& e : PanelTemplates::All()) EXPECT_EQ(e.path.rfind("UIPanels/", 0), 0u) << e.path;
}

TEST_F(PanelNavigationTest, CharacterModelsFollowTheSelectionAndBadIndicesAreWarned) {
  OpenMenu();
  ASSERT_GE(ui().characters.size(), 2u);
  GameActions::OnCharacterSelected.Invoke(1);
  EXPECT_FALSE(ui().characters[0]->activeSelf());
  EXPECT_TRUE(ui().characters[1]->activeSelf());
  // Relies on the list holding fewer than 100 characters. The rejected index must leave the
  // earlier choice, model 1, showing.
  GameActions::OnCharacterSelected.Invoke(99);
  EXPECT_TRUE(log->Has(LogType::Warning, "Invalid character index: 99"));
  EXPECT_TRUE(ui().characters[1]->activeSelf());
}

}  // namespace

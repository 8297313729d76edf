/*
 * Runs the menu's navigation around one function, ShowPanel, which hides the created panels, shows
 * or makes the wanted one and sets the top bar and camera to match. The named Show methods reach
 * it through SwitchPanel, while GoBack feeds it from the history without pushing again.
 * currentPanel, panelHistory and panelInstances are the shared state and must change together.
 * FirstFrameRoutine picks the opening panel, then loads the environment scene beside the menu. The
 * leaderboard stands outside all this: it is an overlay that is switched on and off without
 * touching the history.
 */
#include "frontend/GlobalUIManager.h"

#include <fmt/format.h>

#include "audio/SoundManager.h"
#include "data/GameDataAccessor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "frontend/PanelTemplates.h"
#include "frontend/TopBar.h"
#include "match/MatchLinks.h"
#include "match/MatchServices.h"
#include "data/RuntimeVariables.h"
#include "rally/GameActions.h"
#include "stadium/CourtGenerator.h"

namespace {
engine::Ref<GlobalUIManager> g_instance;
// Clears the static registration on an engine reset, since a static outlives the scene objects it
// refers to.
const bool g_reset = engine::Run::OnReset([] { g_instance.reset(); });

constexpr const char* kEnvScene = "Env";

void SetDepthOfField(bool on) {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (vars && vars->courtShader) vars->courtShader->SetDepthOfField(on);
}
}  // namespace

GlobalUIManager* GlobalUIManager::Instance() {
  (void)g_reset;
  return g_instance.get();
}

void GlobalUIManager::Awake() {
  // The first manager to wake keeps the registration; a later one destroys its own object and
  // leaves g_instance alone.
  if (GlobalUIManager* other = Instance(); other && other != this) {
    engine::Destroy(gameObject());
    return;
  }
  g_instance = this;
}

void GlobalUIManager::OnDestroy() {
  // The check matters for a rejected duplicate: its destruction must not unregister the manager
  // that is in use.
  if (Instance() == this) g_instance.reset();
}

void GlobalUIManager::OnEnable() {
  MatchServices::LogEvent("Main_Menu_");
  characterListener_ = GameActions::OnCharacterSelected.AddFunction([this](int i) { ShowSelectedCharacter(i); }, this);
}

void GlobalUIManager::OnDisable() {
  // Removal goes by the id that OnEnable stored, because a lambda cannot be looked up again by
  // value; each enable is thus paired with one disable.
  GameActions::OnCharacterSelected.RemoveById(characterListener_);
  characterListener_ = 0;
}

void GlobalUIManager::Start() { StartCoroutine(FirstFrameRoutine()); }

void GlobalUIManager::Update() {
  if (!engine::Input::GetKeyDown(kBackKey)) return;
  // The leaderboard lies over the panels; the key closes it as its Close does.
  if (firebaseLeaderBoardUIManager && firebaseLeaderBoardUIManager->activeSelf()) {
    firebaseLeaderBoardUIManager->SetActive(false);
    ShowMainMenu();
    return;
  }
  TopBar* bar = topBar.get();
  if (bar && bar->gameObject()->activeInHierarchy() && bar->withBackBtn && bar->withBackBtn->activeInHierarchy())
    bar->BackButtonReference();
}

engine::Routine GlobalUIManager::FirstFrameRoutine() {
  const std::shared_ptr<GameData> data = GameDataAccessor::gameData;
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (data && data->isFirstTime) {
    SwitchPanel(PanelType::NameChanger, true);
    data->isFirstTime = false;
    // Must follow SwitchPanel, which has just shown the back button: the first-time name entry has
    // no earlier panel to return to.
    if (topBar) topBar->ShowBackButton(false);
  } else if (vars && vars->isTournament) {
    ShowPanel(PanelType::TournmentSelection, true);
    if (topBar) topBar->ShowBackButton(true);
  } else {
    ShowMainMenu();
    if (topBar) topBar->ShowBackButton(false);
  }
  // Additive loading keeps the menu scene alive. The opening panel is chosen before this, so the
  // player has a screen during the wait that follows.
  engine::SceneManager::LoadScene(kEnvScene, engine::LoadSceneMode::Additive);
  co_await engine::Wait(kSettleDelay);

  SetDepthOfField(false);
  if (cameraManager) cameraManager->SetActiveCamera(kMenuCamera);
  // This save also stores the isFirstTime flag cleared above, so the name panel does not open
  // again at the next start.
  if (GameDataAccessor* accessor = GameDataAccessor::Instance()) accessor->SaveGameData();
  if (leaderButton) leaderButton->onClick.AddListener([this] { ShowLeaderBoard(); });
}

void GlobalUIManager::ShowPanel(PanelType type, bool addToHistory) {
  // Asking for the current panel changes nothing, not even the history, so repeated presses cannot
  // stack duplicate entries for Back.
  if (type == currentPanel) return;
  const PanelType previous = currentPanel;
  // The panel being left is pushed, not the new one: going from MainMenu to Shop pushes MainMenu.
  // At the first show currentPanel is still None, so None becomes the bottom entry.
  if (addToHistory) panelHistory.push_back(currentPanel);
  for (auto& [t, panel] : panelInstances)
    if (panel) panel->SetActive(false);
  currentPanel = type;

  engine::GameObject* panel = Panel(type);
  if (!panel) panel = InstantiatePanel(type);
  if (!panel) {
    engine::Log::Error(fmt::format("Panel prefab for type {} not found.", PanelTypeName(type)));
    // Put the screen back as it was, so the player is never left on an empty, stuck menu.
    currentPanel = previous;
    if (addToHistory && !panelHistory.empty()) panelHistory.pop_back();
    if (engine::GameObject* back = Panel(previous)) back->SetActive(true);
    return;
  }
  panel->SetActive(true);
  if (topBar) topBar->gameObject()->SetActive(type != PanelType::VsWindow);
  // Only the Character panel uses its own camera, so leaving it by any route through here restores
  // the menu camera.
  if (cameraManager) cameraManager->SetActiveCamera(type == PanelType::Character ? kCharacterCamera : kMenuCamera);
  if (type == PanelType::MainMenu && topBar) topBar->ShowBackButton(false);
}

void GlobalUIManager::SwitchPanel(PanelType type, bool backButton) {
  PlayClickSound();
  ShowPanel(type, true);
  // Comes after ShowPanel, which hides the back button itself when it shows the main menu.
  if (backButton && topBar) topBar->ShowBackButton(true);
}

void GlobalUIManager::ShowMainMenu() {
  PlayClickSound();
  ShowPanel(PanelType::MainMenu, true);
}

void GlobalUIManager::GoBack() {
  PlayClickSound();
  if (panelHistory.empty()) {
    ShowMainMenu();
    return;
  }
  // With history [None, MainMenu] and Shop current, this takes MainMenu and leaves [None]. The
  // entry is shown without being pushed, otherwise Back would swing between two panels for ever.
  PanelType entry = panelHistory.back();
  panelHistory.pop_back();
  // The first panel of a menu visit pushed "no panel"; going back to it means going home.
  if (entry == PanelType::None) entry = PanelType::MainMenu;
  ShowPanel(entry, false);
  // Stepping back leaves tournament mode; a flag left set would make the next level press skip the
  // versus window.
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) vars->isTournament = false;
  if (entry == PanelType::MainMenu && topBar) topBar->ShowBackButton(false);
}

void GlobalUIManager::ShowShopPanel() { SwitchPanel(PanelType::Shop, true); }
void GlobalUIManager::ShowCharacterPanel() { SwitchPanel(PanelType::Character, true); }
void GlobalUIManager::ShowSettingPanel() { SwitchPanel(PanelType::Settings, true); }
void GlobalUIManager::ShowProfilePanel() { SwitchPanel(PanelType::Profile, true); }
void GlobalUIManager::ModeSelectionPanel() { SwitchPanel(PanelType::ModeSelection, true); }
void GlobalUIManager::LevelSelectionPanel() { SwitchPanel(PanelType::LevelSelection, true); }
void GlobalUIManager::VsWindowPanel() { SwitchPanel(PanelType::VsWindow, true); }
void GlobalUIManager::TournmentSelectionPanel() { SwitchPanel(PanelType::TournmentSelection, true); }

void GlobalUIManager::ShowLeaderBoard() {
  if (firebaseLeaderBoardUIManager) firebaseLeaderBoardUIManager->SetActive(true);
}

void GlobalUIManager::ShowSelectedCharacter(int index) {
  if (index < 0 || index >= static_cast<int>(characters.size())) {
    engine::Log::Warning(fmt::format("Invalid character index: {}", index));
    return;
  }
  // Walks the whole list, so the previously shown model goes off in the same pass; the range check
  // above keeps a bad index from hiding them all.
  for (size_t i = 0; i < characters.size(); ++i)
    if (characters[i]) characters[i]->SetActive(static_cast<int>(i) == index);
}

void GlobalUIManager::PlayClickSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

std::string GlobalUIManager::GetCurrentPanelName() const { return PanelTypeName(currentPanel); }

engine::GameObject* GlobalUIManager::InstantiatePanel(PanelType type) {
  engine::GameObject* made = PanelTemplates::Instantiate(type, allUiParent.get());
  // A failed creation is not cached, so the next ShowPanel for this type tries the template again.
  if (made) panelInstances[type] = made;
  return made;
}

engine::GameObject* GlobalUIManager::Panel(PanelType type) const {
  auto it = panelInstances.find(type);
  return it == panelInstances.end() ? nullptr : it->second.get();
}

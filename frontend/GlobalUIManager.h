#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "frontend/PanelType.h"
#include "match/CameraManager.h"

class TopBar;

// The menu scene's navigation: one full-screen panel at a time, each made on first use from its
// "UIPanels/" template and then only switched on and off, a history for Back, the live menu
// camera and what the top bar shows. It lives for one life of the menu scene.
class GlobalUIManager : public engine::Behaviour {
 public:
  GlobalUIManager() = default;

  // The registered manager, or none (also once its scene is gone).
  static GlobalUIManager* Instance();

  engine::Ref<CameraManager> cameraManager;
  // Where created panels go.
  engine::Ref<engine::Transform> allUiParent;
  engine::Ref<TopBar> topBar;
  // May be absent.
  engine::Ref<engine::Button> leaderButton;
  // The leaderboard panel's object; ShowLeaderBoard switches it on.
  engine::Ref<engine::GameObject> firebaseLeaderBoardUIManager;
  // The menu's 3D character models; entry i shows character i.
  std::vector<engine::Ref<engine::GameObject>> characters;
  std::map<PanelType, engine::Ref<engine::GameObject>> panelInstances;
  // The panels Back returns to; the top is the back.
  std::vector<PanelType> panelHistory;
  PanelType currentPanel = PanelType::None;

  // Shows the panel of the type (nothing when it is already current), pushing the current one
  // first when asked.
  void ShowPanel(PanelType type, bool addToHistory);
  // Click, show with history, then the back button when asked.
  void SwitchPanel(PanelType type, bool backButton);
  void ShowMainMenu();
  void GoBack();
  void ShowShopPanel();
  void ShowCharacterPanel();
  void ShowSettingPanel();
  void ShowProfilePanel();
  void ModeSelectionPanel();
  void LevelSelectionPanel();
  void VsWindowPanel();
  void TournmentSelectionPanel();
  void ShowLeaderBoard();
  // Shows only the model of the character index; an index outside the list is a warning.
  void ShowSelectedCharacter(int index);
  void PlayClickSound();
  std::string GetCurrentPanelName() const;
  // Makes the panel of the type from its template, inactive, and caches it; none without one.
  engine::GameObject* InstantiatePanel(PanelType type);

  // The created panel of the type, or none.
  engine::GameObject* Panel(PanelType type) const;

  // The menu camera of each kind of panel.
  static constexpr const char* kMenuCamera = "Cam_1";
  static constexpr const char* kCharacterCamera = "Cam_2";
  static constexpr float kSettleDelay = 1.f;
  static constexpr const char* kBackKey = "Escape";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  // Escape is the desktop's back key: it does what the top bar's Back does while that shows.
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine FirstFrameRoutine();
  int characterListener_ = 0;
};

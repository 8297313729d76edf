// The "GamePlay" scene: one point of a match. Every point reloads it, so everything here is
// made fresh per point; the scores and the server live in RuntimeVariables.
#include "content/Content.h"
#include "content/Match.h"
#include "content/Players.h"
#include "content/Rally.h"
#include "content/templates/Templates.h"
#include "engine/assets/Resources.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "match/CameraManager.h"
#include "match/ControlGuidePanel.h"
#include "match/CutsceneManager.h"
#include "match/GameManager.h"
#include "match/RuleManager.h"
#include "match/UIManager.h"
#include "match/WinPanel.h"
#include "players/Player.h"
#include "rally/DinkingManager.h"
#include "rally/KitchenArea.h"
#include "rally/SerivceData.h"
#include "rally/ShotManager.h"
#include "rally/ShotZoneHighlighter.h"

namespace content {

namespace {

// The match's player: the player's template with its own target area on the opponent's half.
engine::GameObject* BuildMatchPlayer() {
  // A missing template gives a null result, and an object without a Player component is returned
  // as it is, with no target area built for it.
  auto tmpl = engine::Resources::Load<engine::Template>(kPlayerTemplate);
  engine::GameObject* made = tmpl ? engine::Instantiate(*tmpl) : nullptr;
  Player* player = made ? made->GetComponent<Player>() : nullptr;
  if (!player) return made;
  ShotZoneHighlighter* target = BuildPlayerTargetArea();
  target->transform()->SetParent(made->transform(), true);
  player->playerTargetArea = target;
  return made;
}

// Passes a null root through as null, so a caller can look up a part of an object that may not
// have been made. The true argument includes inactive children in the search.
template <class T>
T* Find(engine::GameObject* root) {
  return root ? root->GetComponentInChildren<T>(true) : nullptr;
}

void BuildGamePlay() {
  BuildCourtColliders();

  // The game manager comes first because the referee and the UI manager take a pointer back to it.
  // The rest of the function mostly fills its fields.
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  gm->serviceData = engine::Resources::Load<SerivceData>(kServiceSpots);
  gm->playerPrefab = engine::Resources::Load<engine::Template>(kMatchPlayerTemplate);
  gm->playerParent = engine::GameObject::Create("Players")->transform();
  gm->aiParent = engine::GameObject::Create("Opponents")->transform();
  gm->aiCourtMesh = BuildOpponentTargetArea();
  WireMatchOpponent(*gm);

  auto* rules = engine::GameObject::Create("RuleManager")->AddComponent<RuleManager>();
  // The rule, shot and kitchen managers are switched off as soon as they exist. The game manager
  // keeps direct pointers to them, so it can still reach them while they are inactive.
  rules->gameObject()->SetActive(false);
  gm->ruleManager = rules;

  ShotManager* shots = BuildShotManager();
  shots->gameObject()->SetActive(false);
  gm->shotManager = shots;

  DinkingManager* referee = BuildKitchenReferee();
  referee->gameObject()->SetActive(false);
  referee->gameManager = gm;
  gm->dinkManager = referee;
  // Looked up by name, so the object must already exist at this point. Without one, kitchenArea
  // keeps its default.
  if (engine::GameObject* kitchen = engine::GameObject::Find("Kitchen")) gm->kitchenArea = kitchen->GetComponent<KitchenArea>();

  engine::GameObject* rig = engine::Instantiate(engine::Resources::Load<engine::Template>(templates::kMatchCameraRig));
  gm->camManager = Find<CameraManager>(rig);
  gm->uiCamera = Find<engine::Camera>(rig);
  gm->cannotStartNotice = engine::Resources::Load<engine::Template>(templates::kMatchCannotStart);

  engine::GameObject* canvas = engine::Instantiate(engine::Resources::Load<engine::Template>(templates::kMatchCanvas));
  UIManager* ui = Find<UIManager>(canvas);
  gm->uiManager = ui;
  // The result panels are parented to the canvas and stored in the UI manager, so they are built
  // only when that manager was found, which also proves the canvas exists.
  if (ui) {
    ui->gameManager = gm;
    engine::GameObject* win = engine::Instantiate(engine::Resources::Load<engine::Template>(kWinPanelTemplate), canvas->transform());
    engine::GameObject* lose = engine::Instantiate(engine::Resources::Load<engine::Template>(kLosePanelTemplate), canvas->transform());
    ui->winPanel = Find<WinPanel>(win);
    ui->losePanel = Find<WinPanel>(lose);
    // Each panel is hidden on its own as well as through the canvas, so switching the canvas on
    // later does not bring up a result.
    if (win) win->SetActive(false);
    if (lose) lose->SetActive(false);
  }
  if (canvas) canvas->SetActive(false);

  engine::GameObject* guide = engine::Instantiate(engine::Resources::Load<engine::Template>(templates::kControlGuide));
  gm->controlGuidePanel = Find<ControlGuidePanel>(guide);
  if (guide) guide->SetActive(false);

  auto* cutscenes = engine::GameObject::Create("CutsceneManager")->AddComponent<CutsceneManager>();
  cutscenes->cutscenePrefabs = CutsceneTemplates();
  gm->cutsceneManager = cutscenes;
}

}  // namespace

void RegisterGamePlayScene() {
  // BuildGamePlay loads this key into playerPrefab, and the LuckyShot scene loads it too, so the
  // registration has to come before either scene is built.
  engine::Resources::RegisterTemplate(kMatchPlayerTemplate, BuildMatchPlayer);
  engine::SceneManager::Register(kGamePlayScene, BuildGamePlay);
}

}  // namespace content

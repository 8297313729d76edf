/*
 * Conducts one point, from the end of the cut-scene to the reload that brings the next. StartGame
 * leads through the controls guide to SetupRoutine, which makes players, HUD and ball in a fixed
 * order and starts the serve; if that fails, the game returns to the menu. BallHitOnGround ends
 * the rally, RuleManager judges it, and its score events set the flags that choose the closing
 * panel. Flags keep the main stages from running twice. What must outlast the reload is kept in
 * RuntimeVariables and g_matchStart.
 */
#include "match/GameManager.h"

#include "audio/SoundManager.h"
#include "data/GlobalSettings.h"
#include "data/PlayerProfileManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Run.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "match/CameraManager.h"
#include "match/ControlGuidePanel.h"
#include "match/HudUI.h"
#include "match/MatchLinks.h"
#include "match/MatchServices.h"
#include "match/RuleManager.h"
#include "data/RuntimeVariables.h"
#include "match/ScoreScreenPanel.h"
#include "match/UIManager.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "rally/BallCarrier.h"
#include "rally/DinkingManager.h"
#include "rally/GameActions.h"
#include "rally/ShotManager.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/StateMachine.h"
#include "rally/TennisBall.h"

engine::Ref<GameManager> GameManager::instance_;
std::function<void(const std::string&)> GameManager::stepHook;

namespace {
// The game time at which the running match began; survives the per-point reloads.
float g_matchStart = 0.f;
// Registered once at static initialisation. A reset drops the hook and the start time, so neither
// carries over from one run to the next.
const bool g_reset = engine::Run::OnReset([] {
  GameManager::stepHook = nullptr;
  g_matchStart = 0.f;
});

// Both names are compared as text with RuleManager's winner, so they must match its spelling. A
// value equal to neither shows no ending at all.
constexpr const char* kWinner = "Player";
constexpr const char* kLoser = "AI";

// An exact test of all three components: a spot at 0, 0, 5 is not zero.
bool IsZero(const engine::Vector3& v) { return v.x == 0.f && v.y == 0.f && v.z == 0.f; }

void SetObjectActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

GameManager::GameManager() : animationValues{0.f, 0.5f, 1.f, 1.5f, 2.f, 2.5f}, directory_(*this) {}

GameManager* GameManager::Instance() { return instance_.get(); }

// Stores a moment in game time, from which Judge works out the match's length. Without
// RuntimeVariables the earlier mark stays.
void GameManager::MarkMatchStart() {
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) g_matchStart = vars->gameTime;
}

void GameManager::Awake() {
  (void)g_reset;
  instance_ = this;
  MatchConductor::SetInstance(&directory_, this);
  // Invoke takes a method by its name, so this must be registered before StartGame schedules it.
  RegisterMethod("GUIControl", [this] { GUIControl(); });
}

// Each Add has its Remove in OnDisable. A subscription added here without one would outlive the
// manager when the scene reloads.
void GameManager::OnEnable() {
  GameActions::OnCutSceneFinished.Add(this, &GameManager::StartGame);
  GameActions::OnTwoGroundBounces.Add(this, &GameManager::BallHitOnGround);
  RuleManager::OnPlayerScoreUpdated.Add(this, &GameManager::PlayerScoreUpdated);
  RuleManager::OnNextPointDue.Add(this, &GameManager::OnPointScoredOrSideOut);
  RuleManager::OnAIScoreUpdated.Add(this, &GameManager::AiScoreUpdated);
}

void GameManager::OnDisable() {
  GameActions::OnCutSceneFinished.Remove(this, &GameManager::StartGame);
  GameActions::OnTwoGroundBounces.Remove(this, &GameManager::BallHitOnGround);
  RuleManager::OnPlayerScoreUpdated.Remove(this, &GameManager::PlayerScoreUpdated);
  RuleManager::OnNextPointDue.Remove(this, &GameManager::OnPointScoredOrSideOut);
  RuleManager::OnAIScoreUpdated.Remove(this, &GameManager::AiScoreUpdated);
}

void GameManager::Step(const std::string& name) {
  if (stepHook) stepHook(name);
}

// The text is ignored; what counts is which event came. Judge clears both flags before it hands
// over the fault, so what ResetAllThings reads belongs to the rally just judged.
void GameManager::PlayerScoreUpdated(std::string) { isPlayerScored = true; }
void GameManager::AiScoreUpdated(std::string) { isAiScored = true; }

// ---- The start of a point ----

void GameManager::StartGame() {
  // A repeated finished event would otherwise schedule a second GUIControl.
  if (gameStarted_) return;
  gameStarted_ = true;
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) vars->isFromGamePlay = true;
  Invoke("GUIControl", kGuideDelay);
}

// Switches on the rule and shot services that set-up is going to use. Then it either opens the
// guide, whose Continue button leads on, or goes straight to StartGameAfterCutScene.
void GameManager::GUIControl() {
  if (uiManager) SetObjectActive(uiManager->uiCanvas, true);
  if (ruleManager) ruleManager->gameObject()->SetActive(true);
  if (shotManager) shotManager->gameObject()->SetActive(true);
  MatchLinks::SetCourtDepthOfField(false);
  RuntimeVariables* vars = RuntimeVariables::Instance();
  // Missing RuntimeVariables also takes this way, so that SetupRoutine reports it and returns to
  // the menu.
  if (!vars || vars->isUIShown) {
    StartGameAfterCutScene();
    return;
  }
  engine::Log::Info("UI Shown");
  if (controlGuidePanel)
    controlGuidePanel->gameObject()->SetActive(true);
  else
    engine::Log::Error("The match has no controls guide; the point starts without it.");
  // Kept outside this object, so the guide stays closed on later points for as long as the flag is
  // set.
  vars->isUIShown = true;
  if (!controlGuidePanel) StartGameAfterCutScene();
}

void GameManager::StartGameAfterCutScene() {
  // Set-up can be asked for by GUIControl or after the guide's Continue. A second run would make a
  // second pair of players and another ball.
  if (setupStarted_) return;
  setupStarted_ = true;
  StartCoroutine(SetupRoutine());
}

// Each stage builds on earlier ones: the server decides the service court, the court gives the
// players their spots, the ball needs both players, and the serve needs the ball. A failed check
// calls CannotStart and returns, so no later stage runs. Step reports each finished stage to
// stepHook.
engine::Routine GameManager::SetupRoutine() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars) {
    CannotStart("there is no RuntimeVariables.");
    co_return;
  }
  MatchServices::ShowBanner();
  Step("banner");
  co_await engine::Wait(kBannerWait);
  if (ruleManager) ruleManager->SetServerAtStart();
  Step("server");
  // No point has been scored here. The call sets the service court from the server's present
  // score, which must happen before the players are placed.
  OnPointScoredOrSideOut();
  Step("service court");
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->PlayGameplayMusic(true);
    // A share of the player's own music volume, so a muted player stays muted.
    sound->SetMusicVolume(kGameplayMusicShare * sound->musicVolume);
  }
  Step("music");
  InstantiatePlayer();
  Step("player");
  InstantiateAi();
  Step("opponent");
  if (!player || !aiPlayer) {
    CannotStart("the player or the opponent could not be made.");
    co_return;
  }
  vars->InstantiateHUD();
  HudUI* hud = HudUI::Current();
  if (!hud) {
    CannotStart("the HUD could not be made.");
    co_return;
  }
  hud->SetTargetCameraToJoyStick(uiCamera.get());
  Step("hud");
  engine::Log::Info("After cut scene");
  // A match needs every shot type its buttons and serves play; without one a rally would stall.
  if (!shotManager) {
    CannotStart("the match has no shot service.");
    co_return;
  }
  if (!shotManager->HasMatchShotTypes()) {
    CannotStart("shot types are missing.");
    co_return;
  }
  // The opponent is stored as a plain Component, so its BallCarrier side is reached by a
  // dynamic_cast, which gives null if it has none.
  cloneBall = shotManager->InstantiateBall(vars->currentServer, player.get(), dynamic_cast<BallCarrier*>(aiPlayer.get()));
  if (!cloneBall) {
    CannotStart("the ball could not be made.");
    co_return;
  }
  Step("ball");
  // Enabling the camera manager runs its set-up, which looks up the player's hitter as the target.
  // It therefore comes after the player is made and before PrepareServe chooses a camera.
  if (camManager) camManager->gameObject()->SetActive(true);
  Step("cameras");
  PrepareServe();
  // The point is dressed: the stadium, both players, the HUD and the live camera.
  if (engine::Renderer* renderer = engine::Run::Find<engine::Renderer>()) renderer->ReleasePresentation();
  Step("serve");
  if (!MatchLinks::IsMobile()) HideTouchControls();
  Step("touch controls");
  if (dinkManager) dinkManager->gameObject()->SetActive(true);
  Step("kitchen referee");
  vars->isMatchStarted = true;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayServeStartSound();
  Step("serve start sound");
}

// Only the first reason is logged and acted on. This merely starts the way back, so the caller has
// to return by itself.
void GameManager::CannotStart(const std::string& reason) {
  if (cannotStart_) return;
  cannotStart_ = true;
  engine::Log::Error("The point cannot start: " + reason);
  engine::Log::Info("The match cannot start; back to the menu.");
  Step("cannot start");
  StartCoroutine(CannotStartRoutine());
}

// The notice's button and the timer both lead to BackToMenu, whichever comes first. Without a
// notice, the wait alone leads back.
engine::Routine GameManager::CannotStartRoutine() {
  if (cannotStartNotice) {
    if (engine::GameObject* notice = engine::Instantiate(*cannotStartNotice))
      if (auto* button = notice->GetComponentInChildren<engine::Button>(true))
        button->onClick.AddListener([this] { BackToMenu(); });
  } else {
    engine::Log::Warning("The match has no notice for a match that cannot start.");
  }
  // Real time: a paused game still goes back.
  co_await engine::WaitRealtime(kCannotStartNoticeSeconds);
  BackToMenu();
}

void GameManager::BackToMenu() {
  // The button and the timer may both arrive here; only the first one loads the menu.
  if (leftForMenu_) return;
  leftForMenu_ = true;
  // Undoes a pause, so that the menu does not open with time stopped.
  engine::Time::set_timeScale(1.f);
  // The match never began: no score of it is kept, and a tournament is not lost by it.
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) {
    vars->ResetGameStatus();
    // Set after ResetGameStatus, so the reset cannot overwrite it.
    vars->currentLevelSelected = MatchLinks::LastEnvSelected();
  }
  engine::SceneManager::LoadScene(kMenuScene);
  MatchLinks::PlayMenuMusicWithFade();
  Step("back to menu");
}

ServiceInfo GameManager::GetServiceData(ServicePosition position) const {
  if (serviceData)
    if (const ServiceInfo* found = serviceData->Find(position)) return *found;
  return ServiceInfo{};
}

bool GameManager::CurrentServeSpots(ServiceInfo& spot) const {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  const ServicePosition court = vars ? vars->currentServicePosition : ServicePosition::RightCourt;
  spot = GetServiceData(court);
  // GetServiceData has no other sign for a missing entry than a default ServiceInfo, so two zero
  // positions are read as not found. One zero position alone is accepted.
  if (IsZero(spot.playerData.position) && IsZero(spot.aiData.position)) {
    engine::Log::Error(std::string("Service data not found for position: ") + ToString(court));
    return false;
  }
  return true;
}

// Failure is shown by leaving player null, which SetupRoutine checks. The spot is looked up first,
// so missing service data leaves no half-made object behind.
void GameManager::InstantiatePlayer() {
  ServiceInfo spot;
  if (!CurrentServeSpots(spot)) return;
  if (!playerPrefab) {
    engine::Log::Error("The match has no player template; no player is made.");
    return;
  }
  engine::GameObject* made = engine::Instantiate(*playerPrefab, playerParent.get());
  player = made ? made->GetComponent<Player>() : nullptr;
  if (!player) {
    engine::Log::Error("The player template has no Player.");
    if (made) engine::Destroy(made);
    return;
  }
  // The hitter's transform is moved to the spot, not the root of the new object.
  if (PlayerHit* hitter = player->hitting.get())
    hitter->transform()->SetPositionAndRotation(spot.playerData.position, spot.playerData.rotation);
  playerCourtZoneMesh = player->playerTargetArea;
}

void GameManager::InstantiateAi() {
  ServiceInfo spot;
  if (!CurrentServeSpots(spot)) return;
  if (!aiPlayerPrefab) {
    engine::Log::Error("The match has no opponent template; no opponent is made.");
    return;
  }
  engine::GameObject* made = engine::Instantiate(*aiPlayerPrefab, aiParent.get());
  // Found as a MatchCharacter but kept as a Component; Opponent casts it back whenever its match
  // methods are needed.
  aiPlayer = made ? dynamic_cast<engine::Component*>(made->GetComponent<MatchCharacter>()) : nullptr;
  if (!aiPlayer) {
    engine::Log::Error("The opponent template made no opponent.");
    if (made) engine::Destroy(made);
    return;
  }
  if (HitterBase* hitter = OpponentHitter())
    hitter->transform()->SetPositionAndRotation(spot.aiData.position, spot.aiData.rotation);
  // Opponent cannot be null here, because aiPlayer was taken from a MatchCharacter just above. The
  // collider is optional and goes in as null when there is no court mesh.
  Opponent()->TakeAim(aiAim.get(), aiCourtMesh ? aiCourtMesh->courtCollider.get() : nullptr);
}

HitterBase* GameManager::OpponentHitter() const {
  MatchCharacter* opponent = Opponent();
  return opponent ? opponent->Hitter() : nullptr;
}

MatchCharacter* GameManager::Opponent() const { return dynamic_cast<MatchCharacter*>(aiPlayer.get()); }

// The parity of the server's own score picks the court: a server on 4 serves from the right, on 5
// from the left. It reads currentServer and the scores, so both must be up to date before the
// call.
void GameManager::OnPointScoredOrSideOut() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars) return;
  const int serverScore = vars->currentServer == PlayerType::Player ? vars->playerScore : vars->aiScore;
  vars->currentServicePosition = serverScore % 2 == 0 ? ServicePosition::RightCourt : ServicePosition::LeftCourt;
}

void GameManager::PrepareServe() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  // The ball is reset before either side takes its role, so the serve does not start with the last
  // state of the ball.
  if (cloneBall) cloneBall->ResetProperties();
  GameActions::PlayerInstantiate();
  // Without RuntimeVariables the serve falls to the player. In both branches the server is
  // prepared before the receiver, and the camera follows who serves.
  if (vars && vars->currentServer == PlayerType::AI) {
    if (MatchCharacter* opponent = Opponent()) opponent->Serve();
    if (player) player->Receive();
    SetCamera("NormalCamera");
  } else {
    if (player) player->Serve();
    if (MatchCharacter* opponent = Opponent()) opponent->Receive();
    SetCamera("ServiceCamera");
  }
}

void GameManager::HideTouchControls() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  HudUI* hud = vars ? HudUI::Current() : nullptr;
  if (!hud) return;
  SetObjectActive(hud->serviceBtns, false);
  SetObjectActive(hud->hudButtons, false);
  SetObjectActive(hud->dinkBtns, false);
  SetObjectActive(hud->joystick, false);
}

void GameManager::SetCamera(const std::string& name) {
  if (camManager) camManager->SetActiveCamera(name);
}

// ---- The end of a rally ----

void GameManager::BallHitOnGround() {
  // The ball and the kitchen referee may both end the same rally; only the first counts.
  if (rallyEnded_) return;
  // Set before the routine starts, because the sequence waits and a second end could arrive
  // meanwhile.
  rallyEnded_ = true;
  StartCoroutine(RallyEndSequence());
}

// The player stops at once, the win camera follows after kWinCameraAt, and the judgement after a
// further kJudgeAfterCamera. The winner is read only after Judge, since the fault handled there
// can decide it.
engine::Routine GameManager::RallyEndSequence() {
  StopPlayer();
  Step("player stopped");
  co_await engine::Wait(kWinCameraAt);
  SetCamera("WinCamera");
  Step("win camera");
  co_await engine::Wait(kJudgeAfterCamera);
  Judge();
  const std::string winner = ruleManager ? ruleManager->winner : std::string();
  engine::Animator* animator = player ? player->animator.get() : nullptr;
  if (winner == kWinner) {
    MatchServices::LogEvent("Win_Screen_");
    if (animator) {
      animator->SetBool("win", true);
      // The index runs from 0 to 5, so randomWin becomes 0, 0.5, 1, 1.5, 2 or 2.5. A loss has just
      // the one value, 0.
      animator->SetFloat("randomWin", animationValues[engine::Random::Range(0, static_cast<int>(animationValues.size()))]);
    }
  } else if (winner == kLoser) {
    MatchServices::LogEvent("Lose_Screen_");
    if (animator) {
      animator->SetBool("lose", true);
      animator->SetFloat("randomLose", 0.f);
    }
  }
  HideHud(true);
  Step("hud hidden");
}

void GameManager::StopPlayer() {
  if (player) player->Stop();
}

void GameManager::Judge() {
  // Nothing is judged without rules, during a running reset or after the game is over. In these
  // cases ResetAllThings is not started either.
  if (!ruleManager || isResetInProgress || ruleManager->IsGameOver()) return;
  isPlayerScored = false;
  isAiScored = false;
  isResetInProgress = true;
  // The fault is charged with the ball's last hitter in hand; without a ball the rules receive
  // null.
  ruleManager->HandleFault(cloneBall ? cloneBall->LastHitBy() : nullptr);
  Step("judged");
  if (ruleManager->IsGameOver()) {
    RuntimeVariables* vars = RuntimeVariables::Instance();
    const float now = vars ? vars->gameTime : 0.f;
    // The test at the top of Judge turns away a finished game, so a match is credited only by the
    // fault that ended it. The length is in game time: a start at 40 and an end at 340 give 300,
    // and an end not later than the start gives 0.
    MatchServices::CreditMatch({ruleManager->winner == kWinner, now > g_matchStart ? now - g_matchStart : 0.f,
                                PlayerProfileManager::kMatchXP, PlayerProfileManager::kMatchOpponentRating});
  }
  StartCoroutine(ResetAllThings());
}

// The end of a rally also takes the pause button away; ResultStep passes false and leaves the
// button as it is.
void GameManager::HideHud(bool pauseButtonToo) {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  HudUI* hud = vars ? HudUI::Current() : nullptr;
  if (!hud) return;
  hud->SetHudUIState(BaseStateName::None);
  SetObjectActive(hud->joystick, false);
  if (pauseButtonToo && hud->pauseBtn) hud->pauseBtn->gameObject()->SetActive(false);
}

// Shows the closing panel, has it slid away and reloads the scenes for the next point. When the
// game is over there is no reload, so this scene stays and can show the result panels.
engine::Routine GameManager::ResetAllThings() {
  co_await engine::Wait(kPanelAfterJudgement);
  SoundManager* sound = SoundManager::Instance();
  // With neither flag set, the fault gave nobody a point, so the side-change panel appears instead
  // of the score.
  if (isPlayerScored || isAiScored) {
    if (sound) isPlayerScored ? sound->PlayWinSound() : sound->PlayLoseSound();
    if (uiManager && uiManager->scoreScreen) uiManager->scoreScreen->gameObject()->SetActive(true);
    Step(isPlayerScored ? "score screen, player scored" : "score screen, opponent scored");
  } else {
    if (sound) sound->PlayLoseSound();
    if (uiManager) SetObjectActive(uiManager->sideChangePanel, true);
    Step("side-change panel");
  }
  co_await engine::Wait(kPanelRoutineAfter);
  // This only starts PanelRoutine and does not wait for it. The wait below runs beside the slide
  // and has to outlast it if the panels are to be off before the reload.
  ResetScorePanel();
  co_await engine::Wait(kReloadAfterPanelRoutine);
  if (!ruleManager || !ruleManager->IsGameOver()) {
    // The reloaded court is bare until its stadium, players and HUD are made: the window keeps
    // this point's last picture until the next point's set-up has placed them.
    if (engine::Renderer* renderer = engine::Run::Find<engine::Renderer>()) renderer->HoldPresentation(kReloadHoldLimit);
    // The game scene replaces what is loaded and the environment is then added to it; in the
    // opposite order the environment would be lost.
    engine::SceneManager::LoadScene(kGamePlayScene);
    engine::SceneManager::LoadScene(kEnvScene, engine::LoadSceneMode::Additive);
    Step("reload");
  }
  isResetInProgress = false;
}

void GameManager::ResetScorePanel() { StartCoroutine(PanelRoutine()); }

engine::Routine GameManager::PanelRoutine() {
  if (player && player->animator) player->animator->SetBool("win", false);
  co_await engine::Wait(kSlideAfter);
  if (uiManager) {
    // Only the score screen passes true, so the end of its slide leads to ResultStep. A change of
    // side never opens a result.
    if (uiManager->scoreScreen) SlideOut(uiManager->scoreScreen->gameObject(), true);
    SlideOut(uiManager->sideChangePanel.get(), false);
  }
  Step("slide out");
  co_await engine::Wait(kPanelsOffAfterSlide);
  if (uiManager) {
    if (uiManager->scoreScreen) uiManager->scoreScreen->gameObject()->SetActive(false);
    SetObjectActive(uiManager->sideChangePanel, false);
  }
  Step("panels off");
}

void GameManager::SlideOut(engine::GameObject* panel, bool withResult) {
  // The moving card is the panel's first child, while the panel itself stays in place. A panel
  // without children is left alone.
  if (!panel || panel->transform()->childCount() == 0) return;
  engine::RectTransform* card = engine::RectTransform::Of(panel->transform()->GetChild(0)->gameObject());
  if (!card) return;
  // Tied to the card, so a reload that ends the scene also ends the slide, uncompleted.
  engine::Tween slide = engine::Tweens::To([card] { return card->anchoredPosition(); },
                                           [card](engine::Vector2 p) { card->set_anchoredPosition(p); },
                                           engine::Vector2(kSlideX, 0.f), kSlideSeconds, card);
  slide.SetEase(engine::Ease::OutBack);
  if (withResult) {
    // The slide is tied to the card and not to this manager, so the callback holds a Ref and tests
    // it instead of trusting a bare pointer.
    engine::Ref<GameManager> self(this);
    slide.OnComplete([self] {
      if (self) self->ResultStep();
    });
  }
}

// Runs after every completed score-screen slide, not only the last one of a match. The HUD and the
// music stop each time, but a result panel opens only if winner names a side.
void GameManager::ResultStep() {
  HideHud(false);
  if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic(true);
  const std::string winner = ruleManager ? ruleManager->winner : std::string();
  if (uiManager) {
    if (winner == kWinner && uiManager->winPanel) uiManager->winPanel->gameObject()->SetActive(true);
    if (winner == kLoser && uiManager->losePanel) uiManager->losePanel->gameObject()->SetActive(true);
  }
  Step("result");
}

// ---- The rally code's view ----

DinkingManager* GameManager::Directory::dinkManager() const { return owner_.dinkManager.get(); }
// These getters read the owner's reference at each call and keep no copy. They give null until
// set-up has made the object and again once it is destroyed, so callers must test the result.
TennisBall* GameManager::Directory::cloneBall() const { return owner_.cloneBall.get(); }
engine::Component* GameManager::Directory::player() const { return owner_.player.get(); }
engine::Component* GameManager::Directory::aiPlayer() const { return owner_.aiPlayer.get(); }
HitterBase* GameManager::Directory::playerHitter() const {
  return owner_.player ? owner_.player->hitting.get() : nullptr;
}
// Goes through OpponentHitter, so both a missing opponent and one without a hitter come out as
// null.
HitterBase* GameManager::Directory::aiHitter() const { return owner_.OpponentHitter(); }

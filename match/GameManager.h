#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "rally/MatchCharacter.h"
#include "rally/MatchConductor.h"
#include "data/ServicePosition.h"
#include "rally/SerivceData.h"

class CameraManager;
class ControlGuidePanel;
class CutsceneManager;
class DinkingManager;
class Player;
class RuleManager;
class ShotManager;
class ShotZoneHighlighter;
class TennisBall;
class UIManager;
namespace engine {
class Camera;
class Transform;
}  // namespace engine

// The conductor of one point of a match: it starts the point once the opening step is done,
// makes the players, the HUD and the ball, serves, judges the rally's end, shows the score and
// reloads the match scene for the next point, or opens the result panel after the last one. It
// is also the scene's directory for the rally code. Every point's scene load makes a new one.
class GameManager : public engine::Behaviour {
 public:
  GameManager();

  // The live conductor, or none (Lucky Shot and scenes without a match have none).
  static GameManager* Instance();

  engine::Ref<TennisBall> cloneBall;
  engine::Ref<CutsceneManager> cutsceneManager;
  engine::Ref<UIManager> uiManager;
  engine::Ref<CameraManager> camManager;
  engine::Ref<RuleManager> ruleManager;
  engine::Ref<ShotManager> shotManager;
  engine::Ref<DinkingManager> dinkManager;
  engine::Ref<ControlGuidePanel> controlGuidePanel;
  std::shared_ptr<engine::Template> playerPrefab;
  engine::Ref<Player> player;
  engine::Ref<engine::Transform> playerParent;
  engine::Ref<ShotZoneHighlighter> playerCourtZoneMesh;
  std::shared_ptr<engine::Template> aiPlayerPrefab;
  engine::Ref<engine::Component> aiPlayer;
  engine::Ref<engine::Transform> aiParent;
  engine::Ref<engine::Component> aiAim;
  engine::Ref<ShotZoneHighlighter> aiCourtMesh;
  std::shared_ptr<SerivceData> serviceData;
  engine::Ref<engine::Camera> uiCamera;
  // Shown over the court when the match cannot start; its button goes back to the menu at once.
  std::shared_ptr<engine::Template> cannotStartNotice;
  // Editor references nothing reads.
  engine::Ref<engine::Component> kitchenArea;
  engine::Ref<engine::Component> tranistionLoad;
  engine::Ref<engine::Component> transitionSetting;

  // Marks the point started and shows the controls guide or starts the set-up, 0.2 s later.
  void StartGame();
  // The match canvas, rules and shot service on, then the guide when due, else the set-up.
  void GUIControl();
  // Starts the set-up routine; once per point, however often it is asked.
  void StartGameAfterCutScene();
  void InstantiatePlayer();
  void InstantiateAi();
  // The serve spots of a court, or all zero when the asset has none for it.
  ServiceInfo GetServiceData(ServicePosition position) const;
  // Both serve spots of the current service court; false, with the error logged, when missing.
  bool CurrentServeSpots(ServiceInfo& spot) const;
  // Sets the service court from the server's score: right when even, left when odd.
  virtual void OnPointScoredOrSideOut();

  // The match cannot be played (a part of it could not be made): logs why, shows the notice and
  // goes back to the menu after kCannotStartNoticeSeconds, or at once from the notice's button.
  // Once per point; the scores of the match that never began are cleared.
  void CannotStart(const std::string& reason);
  void BackToMenu();

  // The handler of the rally's end: starts the one rally-end sequence of this point.
  void BallHitOnGround();
  // Shows the score or the side change, then reloads the scene for the next point.
  engine::Routine ResetAllThings();
  // Starts the panel routine: the slide-out and, after the deciding point, the result.
  void ResetScorePanel();

  // Remembers the game time at which a match began, for the match's duration.
  static void MarkMatchStart();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Each set-up step and each step of the point's end, by name, as it runs (tests listen here).
  static std::function<void(const std::string&)> stepHook;

  static constexpr float kGuideDelay = 0.2f;
  static constexpr float kBannerWait = 0.01f;
  // The music's share of the player's music volume during play.
  static constexpr float kGameplayMusicShare = 0.6f;
  static constexpr float kWinCameraAt = 0.5f;
  static constexpr float kJudgeAfterCamera = 0.5f;
  static constexpr float kPanelAfterJudgement = 0.1f;
  static constexpr float kPanelRoutineAfter = 3.f;
  static constexpr float kReloadAfterPanelRoutine = 3.f;
  static constexpr float kSlideAfter = 3.f;
  static constexpr float kPanelsOffAfterSlide = 3.f;
  static constexpr float kSlideSeconds = 0.75f;
  // Real seconds the last picture may stay on screen while a reloaded point is set up, at most.
  static constexpr double kReloadHoldLimit = 2.0;
  static constexpr float kSlideX = -2500.f;
  static constexpr float kCannotStartNoticeSeconds = 4.f;
  static constexpr const char* kGamePlayScene = "GamePlay";
  static constexpr const char* kEnvScene = "Env";
  static constexpr const char* kMenuScene = "UIScene";

 private:
  // The rally code's view of this conductor.
  class Directory : public MatchConductor {
   public:
    explicit Directory(GameManager& owner) : owner_(owner) {}
    DinkingManager* dinkManager() const override;
    TennisBall* cloneBall() const override;
    engine::Component* player() const override;
    engine::Component* aiPlayer() const override;
    HitterBase* playerHitter() const override;
    HitterBase* aiHitter() const override;

   private:
    GameManager& owner_;
  };

  engine::Routine SetupRoutine();
  engine::Routine RallyEndSequence();
  engine::Routine PanelRoutine();
  engine::Routine CannotStartRoutine();
  void PlayerScoreUpdated(std::string score);
  void AiScoreUpdated(std::string score);
  void StopPlayer();
  void Judge();
  void PrepareServe();
  void HideTouchControls();
  void HideHud(bool pauseButtonToo);
  void ResultStep();
  void SetCamera(const std::string& name);
  void Step(const std::string& name);
  void SlideOut(engine::GameObject* panel, bool withResult);
  HitterBase* OpponentHitter() const;
  // The opponent as the side of the point it plays, or none.
  MatchCharacter* Opponent() const;

  bool isPlayerScored = false;
  bool isAiScored = false;
  std::array<float, 6> animationValues{};
  bool isResetInProgress = false;
  // Once per conductor: the point's start, its set-up and its rally end.
  bool gameStarted_ = false;
  bool setupStarted_ = false;
  bool rallyEnded_ = false;
  bool cannotStart_ = false;
  bool leftForMenu_ = false;
  Directory directory_;
  int listeners_[4] = {0, 0, 0, 0};
  static engine::Ref<GameManager> instance_;
};

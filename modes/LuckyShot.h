#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class AIMachineController;
class ColliderDetector;
class ControlGuidePanel;
class FinalPopup;
class LuckyShotData;
class Player;
class ShotManager;
class ShotZoneHighlighter;
class TennisBall;
namespace engine {
class Button;
class Camera;
class Collider;
class TargetGroup;
class Text;
class Transform;
}  // namespace engine

// One round of Lucky Shot, the target practice: after the controls guide and a countdown the
// ball machine feeds five balls, one attempt every 3 s, to a point 2 m in front of the player,
// who tries to break the moving target with a return before it touches the court. Three such
// hits win; the result popup opens 3.5 s after the round has ended. The same component weights
// the camera's target group between the ball and the player as the ball comes in.
class LuckyShot : public engine::Behaviour {
 public:
  enum class CameraFocusState { Default = 0, BallApproaching = 1, PlayerHitting = 2, BallFlying = 3 };

  LuckyShot() = default;

  engine::Ref<ShotManager> shotManager;
  engine::Ref<AIMachineController> machineController;
  std::shared_ptr<LuckyShotData> luckyShotData;
  engine::Ref<FinalPopup> finalPopup;
  engine::Ref<engine::Camera> UICamera;
  std::shared_ptr<engine::Template> ballPrefab;
  std::shared_ptr<engine::Template> playerPrefab;
  engine::Ref<engine::Transform> ballParent;
  float shootInterval = 3.f;
  int poolSize = 5;
  engine::Ref<ShotZoneHighlighter> targetArea;
  engine::Ref<engine::Text> countDownUI;
  int maxBalls = 5;
  engine::Ref<engine::Text> ballCountUI;
  engine::Ref<engine::Text> pointCountUI;
  int hitCount = 0;
  std::vector<engine::Ref<engine::GameObject>> tickImgs;
  std::deque<engine::Ref<TennisBall>> ballPool;
  bool isInitialized = false;
  bool isTargetReady = false;
  engine::Ref<Player> player;
  // The most recently launched ball.
  engine::Ref<TennisBall> ball;
  engine::Ref<ColliderDetector> colliderDetect;
  engine::Ref<ControlGuidePanel> controlGuidePanel;
  engine::Ref<engine::Button> continueBtn;

  // The camera half.
  engine::Ref<engine::TargetGroup> targetGroup;
  float defaultCameraWeightForBall = 0.3f;
  float defaultCameraRadiusForBall = 2.f;
  float defaultPlayerCameraWeight = 1.f;
  float defaultPlayerCameraRadius = 5.f;
  bool useDynamicCameraWeights = true;
  float focusOnBallWeight = 0.6f;
  float focusOnPlayerWeight = 1.5f;
  float ballApproachingPlayerRadius = 3.f;
  float playerHitRadius = 7.f;
  float cameraWeightForBall = 0.3f;
  float cameraRadiusForBall = 2.f;
  float playerCameraWeight = 1.f;
  float playerCameraRadius = 5.f;
  CameraFocusState currentCameraState = CameraFocusState::Default;
  float distanceToPlayer = 0.f;
  bool isBallInPlay = false;

  void ButtonListenerForContinue();
  engine::Routine AfterContinue();
  engine::Routine CountdownRoutine();
  engine::Routine ShootBallsRoutine();
  engine::Routine DelayedShot(engine::Ref<TennisBall> shot);
  engine::Routine DeactivateBallAfterTime(engine::Ref<TennisBall> shot, float delay);
  engine::Routine DelayForPopup();
  void InitializePlayer();
  void InitializeBallPool();
  void InitializeShot();
  void UpdateShot();
  // One launch attempt.
  void ShootBall();
  engine::Vector3 GetTargetPositionInFrontOfPlayer();
  void OnBallHit(engine::Collider* collider);

  void UpdateDynamicCamera();
  CameraFocusState DetermineCameraState() const;
  engine::Routine TransitionCameraWeights(float newBallWeight, float newBallRadius, float newPlayerWeight,
                                          float newPlayerRadius, float transitionTime);
  engine::Routine TransitionToDefaultCamera(float transitionTime);
  void SetCameraWeights(float ballWeight, float ballRadius, float playerWeight, float playerRadius);
  // Copies the four current values into the group's ball and player members.
  void ApplyCameraWeights();
  void RemoveTarget();
  engine::Routine CameraReactionToHit();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // Each step of the round as it happens ("attempt 1", "flight 1", "hit 1", "popup: Try Again"...):
  // the headless report and the tests listen here.
  static std::function<void(const std::string&)> stepHook;

  static constexpr int kHitsToWin = 3;
  static constexpr float kSetupWait = 1.f;
  static constexpr float kCountdownStep = 1.f;
  static constexpr float kAfterGo = 0.5f;
  static constexpr float kAimWait = 0.5f;
  static constexpr float kAimSeconds = 0.5f;
  static constexpr float kRevealDelay = 1.5f;
  static constexpr float kCleanUpAfterFlight = 2.f;
  static constexpr float kBallBackAfterCleanUp = 5.f;
  static constexpr float kPopupDelay = 3.5f;
  static constexpr float kTargetAhead = 2.f;
  static constexpr float kLaunchCameraSeconds = 0.5f;
  static constexpr const char* kFixedMemberName = "TargetCamera";

 private:
  void Report(const std::string& step) const;
  void StartTransitionFor(CameraFocusState state);
  bool popupScheduledByWin_ = false;
  int hitListener_ = 0;
  int attempts_ = 0;
  int flights_ = 0;
};

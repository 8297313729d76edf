#pragma once
#include <cstdint>
#include <string>

#include "engine/camera/ImpulseSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "rally/ShotType.h"

class ColliderDetector;
class ShotManager;
class TennisBall;
namespace engine {
class Collider;
class Transform;
}

// The hitter shared by the human player's and the computer's paddles: watches its hit zone for
// the ball, swings, strikes 0.1 s later through the shot service, re-arms half a second after,
// and serves for both characters.
class HitterBase : public engine::Behaviour {
 public:
  // The swing side.
  enum class ShotDirection : std::int32_t { Left = 0, Right = 1 };

  HitterBase() = default;

  engine::Ref<ShotManager> shotManager;
  // A reference point on the character (the paddle); only handed to UpdateThowerPosition.
  engine::Ref<engine::Transform> thower;
  // The hit zone.
  engine::Ref<ColliderDetector> colliderDetector;
  // Shakes the match cameras once per strike; optional.
  engine::Ref<engine::ImpulseSource> impulseSource;
  float minHitTimeThreshold = 0.2f;
  float maxHitTimeThreshold = 0.7f;
  // From the start of the swing to the strike.
  float animationLeadTime = 0.1f;
  engine::Ref<TennisBall> currentBall;
  ShotType currentShotType = ShotType::Volley;
  // Set and cleared by the swing animations' side events; nothing reads it.
  bool isHitting = false;
  // A hit or serve is under way: new detections and hits wait for the re-arm.
  bool hasTriggeredHit = false;
  bool ballIsTriggered = false;
  engine::Vector3 ballPositionAtHitTrigger{0};
  engine::Vector3 predictedBallPosition{0};
  engine::Vector3 finalTargetPosition{0};

  // Play the swing of that side.
  virtual void TriggerHitAnimation(ShotDirection direction) = 0;
  // Where the shot goes.
  virtual engine::Vector3 GetTargetPosition() = 0;
  // After each strike.
  virtual void OnHitExecuted() = 0;
  // A hittable ball entered the zone.
  virtual void OnBallDetected() {}
  virtual void UpdateThowerPosition(ShotDirection /*direction*/) {}
  virtual float CalculateAnimationSpeed() { return 1.f; }
  // After the scheduled strike.
  virtual void OnHitComplete() {}
  virtual void SetupColliderDetection();
  virtual void CleanupColliderDetection();
  virtual void OnBallTriggerEnter(engine::Collider* other);
  virtual void OnBallTriggerExit(engine::Collider* other);
  // Starts a hit: the swing now, the strike after the lead time.
  virtual void ExecuteHit();
  // A current hittable ball, no hit under way and a shot service known.
  virtual bool CanExecuteHit();
  virtual ShotDirection DetermineHitDirection();
  virtual float CalculateInterceptTime();
  virtual engine::Routine ScheduleHit(float hitTime);
  virtual void PerformHit();
  virtual engine::Vector3 GetHitStartPosition();
  virtual bool CanExecuteServiceShot();
  virtual void PrepareServiceShot();
  virtual void ExecuteServiceShot();
  virtual void HandlePostServiceLogic();
  // Re-arms the hitter.
  virtual void ResetHitState();
  // The computer's hitter is the one whose class name contains "AI".
  virtual bool IsAI() const { return ClassName().find("AI") != std::string::npos; }
  virtual void LogHitInfo(const std::string& message);

  // Finds the shot service when none is set.
  void InitializeComponents();
  // The point of the zone's own collider nearest the ball's centre.
  engine::Vector3 CalculateHitPoint(engine::Collider* ballCollider);
  // The serve strike of either character: an entry point for the serve animation's event.
  void ServiceShotForBoth();
  // Waits for the served ball to land (or stop, or go), then announces the serve.
  engine::Routine InvokeServiceHitAfterLanding();
  engine::Routine ResetAfterDelay(float delay);
  void RightSideEnter() { isHitting = true; }
  void RightSideExit() { isHitting = false; }
  void LeftSideEnter() { isHitting = true; }
  void LeftSideExit() { isHitting = false; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The re-arm comes this long after a strike.
  static constexpr float kReArmDelay = 0.5f;
  // Waits on the fixed clock end at the step that reaches their time, give or take rounding.
  static constexpr double kFixedClockSlack = 1e-6;
  // Intercept times assume at least this ball speed.
  static constexpr float kMinInterceptSpeed = 5.f;

 private:
  int enterListener_ = 0;
  int exitListener_ = 0;
  engine::Ref<ColliderDetector> subscribedTo_;
};

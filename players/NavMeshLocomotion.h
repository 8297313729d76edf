#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "players/LogRateLimiter.h"
#include "rally/BaseState.h"

class AiPlayer;
class DinkingManager;
class OpponentKitchen;
namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace engine

// The computer opponent's rally movement: runs to a spot just beyond where the player's shot
// will land, back-pedals for targets behind it, faces its run and then the ball, feeds the
// animator, and keeps out of the kitchen unless the ball bounced there or both it and the ball
// are inside.
class NavMeshLocomotion : public BaseState {
 public:
  NavMeshLocomotion() = default;

  // Animator parameter ids.
  static const int GoingToLocomotion;
  static const int ForwardSpeed;
  static const int Strafe;

  engine::Ref<AiPlayer> aiPlayer;
  // The current target, after the kitchen filter.
  engine::Vector3 target{0};
  float moveSpeed = 5.f;
  float rotationSpeed = 10.f;
  // Back-pedal when the way to the destination, dotted with the facing, is at or below this.
  float backwardThreshold = -0.3f;
  // Agent speed once the state has answered the player's aim.
  float anticipationSpeed = 4.f;
  // The kitchen referee; the match's own when the template could not give one.
  engine::Ref<DinkingManager> dinkingManager;
  // Distance of the kitchen safe point from the opponent's kitchen line.
  float kitchenAvoidanceDistance = 1.5f;
  bool enableKitchenAvoidance = true;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> animator;
  bool isRespondingToAim = false;
  // How far beyond the target, away from the ball, the opponent stops.
  float distancefromTarget = 1.f;
  bool shouldFaceCourt = false;
  // Within this of the target and standing still, the target counts as reached.
  float courtFacingDistance = 2.f;
  float courtFacingSpeed = 15.f;
  bool hasReachedTarget = false;
  // The kitchen as the referee describes it; read from dinkingManager at Init when unset.
  std::shared_ptr<OpponentKitchen> kitchen;

  void Init(engine::Component* newOwner) override;
  void Enter() override;
  void Execute() override;
  void Exit() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The player's aim (its serve, and each of its shots): runs at anticipation speed from now on.
  void RespondToPlayerAim(engine::Vector3 aim);
  // The player's shot through the event hub.
  void UpdateTarget(engine::Vector3 aim);
  engine::Vector3 Target() const { return target; }
  void set_Target(const engine::Vector3& value);

  void MoveTowardTarget();
  void MoveToTarget(const engine::Vector3& destination);

  // The target h, or a point outside the kitchen when h would take the opponent in illegally.
  engine::Vector3 FilterKitchenTarget(const engine::Vector3& h);
  // Whether the straight way from f to g passes through a point for which inside() holds.
  static bool PathCrossesKitchen(const engine::Vector3& f, const engine::Vector3& g,
                                 const std::function<bool(const engine::Vector3&)>& inside);
  // The number of parts the path test cuts a way of that length into.
  static int PathTestParts(float length);
  // A point kitchenAvoidanceDistance behind the kitchen line a-b, level with q, on the side away
  // from the net points (the kitchen's interior).
  static engine::Vector3 SafePoint(const engine::Vector3& q, const engine::Vector3& a, const engine::Vector3& b,
                                   const engine::Vector3& netSide, float distance);

  static constexpr float kStandingSpeed = 0.1f;
  // The path test never cuts a way into more parts than this.
  static constexpr int kMaxPathParts = 1000;
  static constexpr int kMinPathParts = 5;

 private:
  engine::Transform* Body() const;
  bool InKitchen(const engine::Vector3& p) const;
  bool LegallyInKitchen(bool opponentInside) const;
  engine::Vector3 SafePointFor(const engine::Vector3& q, float distance) const;
  // The kitchen test of the body where a step starts: the step ends with the same test, which
  // gives the same answer while the body stands on the very same spot.
  struct KitchenTest {
    engine::Vector3 at{0.f};
    bool inside = false;
    bool known = false;
  };
  KitchenTest ForceKitchenExit();
  void ReportKitchen(const KitchenTest& start);
  void FaceMovement(float dt);
  void FaceCourt(float dt);
  void Subscribe();
  void Unsubscribe();
  bool subscribed_ = false;
  LogRateLimiter kitchenLog_;
};

#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

class ColliderDetector;
class TennisBall;
namespace engine {
class Collider;
class LineRenderer;
class Transform;
}  // namespace engine

// The breakable Lucky Shot target: it moves without end between its waypoints, in a fixed loop
// or in a shuffled order drawn once per build, with a line from where it is to where it goes.
// A ball the player struck that has not touched the court yet breaks it into fragments; 2.5 s
// of real time later it comes back at the last waypoint it reached and moves on.
class LuckyTarget : public engine::Behaviour {
 public:
  LuckyTarget() = default;

  engine::Ref<ColliderDetector> colliderDetect;
  float moveDuration = 2.f;
  engine::Ease easeType = engine::Ease::InOutSine;
  std::vector<engine::Vector3> waypoints{{-3.66f, 0.f, 9.f}, {3.5f, 0.f, 9.f}, {3.5f, 0.f, 6.5f}, {-3.66f, 0.f, 6.5f}};
  bool randomizeMovement = false;
  engine::Sequence moveSequence;
  int currentWaypointIndex = 0;
  std::shared_ptr<engine::Template> breakablePrefab;
  engine::Ref<engine::Transform> breakSpawnPoint;
  float breakForce = 5.f;
  // The ball in play, set by the round at each launch.
  engine::Ref<TennisBall> currentBall;
  engine::Ref<engine::LineRenderer> moveLineRenderer;
  engine::Color lineColor{0.f, 1.f, 0.f, 1.f};
  float liveLineWidth = 0.1f;

  // Closer than 0.1 m to some waypoint.
  bool IsAtAnyWaypoint() const;
  void SetupMoveLine();
  // Rebuilds the movement loop from the current waypoint and plays it.
  void StartMovement();
  void MoveToNextWaypoint();
  void MoveToRandomWaypoint();
  void DrawLiveLine(const engine::Vector3& start, const engine::Vector3& end);
  void OnBallHit(engine::Collider* collider);
  void ShowBreakEffect();
  void ResetTarget();
  void UpdateMovementSettings(float newDuration, engine::Ease newEaseType, bool newRandomizeMovement);

  // Whether a contact with this ball breaks a target (and counts for the round): only a ball the
  // player struck, before it has touched the court. The machine's own balls carry no hitter.
  static bool BreaksTarget(const TennisBall* ball);
  // The ball of the entering collider, or `fallback` when the collider carries none.
  static TennisBall* BallOf(engine::Collider* collider, TennisBall* fallback);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static constexpr float kWaypointTolerance = 0.1f;
  static constexpr float kReturnSeconds = 2.5f;

 private:
  void AppendLeg(int from, int to);
  void HideLine();
  int hitListener_ = 0;
};

/*
 * Runs a target that travels a closed tour of waypoints as one looping tween sequence, breaks when
 * a qualifying ball touches it and later restores itself. Start picks the starting waypoint and
 * builds the loop; every rebuild goes through StartMovement, which appends one leg per waypoint.
 * Each finished leg records its end in currentWaypointIndex, and both a rebuild and the return
 * after a break start from that index. Subscription follows the enabled state: hiding the object
 * drops the hit listener and the loop, and showing it brings back only the listener, so
 * ResetTarget has to start the movement itself.
 */
#include "modes/LuckyTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "rally/ColliderDetector.h"
#include "rally/TennisBall.h"

namespace math = engine::math;
using engine::Vector3;

namespace {
// A direction drawn evenly over the sphere.
Vector3 RandomUnitVector() {
  // A sample very close to the centre has no usable direction and dividing by its length would
  // blow up, so it is drawn again. The bound of 16 tries keeps the loop finite, with straight up
  // as the fallback.
  for (int i = 0; i < 16; ++i) {
    const Vector3 v = engine::Random::insideUnitSphere();
    const float len = math::Magnitude(v);
    if (len > 1e-3f) return v / len;
  }
  return math::Up;
}
}  // namespace

bool LuckyTarget::BreaksTarget(const TennisBall* ball) {
  return ball && ball->numberCourtBounces == 0 && ball->lastHitBy.get() != nullptr;
}

// The ball that really touched wins over the fallback, so a stray ball is judged by its own
// bounces and hitter and not by those of the ball in play.
TennisBall* LuckyTarget::BallOf(engine::Collider* collider, TennisBall* fallback) {
  if (collider)
    if (auto* touched = collider->GetComponent<TennisBall>()) return touched;
  return fallback;
}

void LuckyTarget::OnEnable() {
  if (ColliderDetector* detector = colliderDetect.get())
    hitListener_ = detector->onTriggerEnter.AddFunction([this](engine::Collider* c) { OnBallHit(c); }, this);
}

// The id is zeroed after removal so that it never names a dead subscription. The sequence is
// killed here because its callbacks would otherwise go on moving a hidden target.
void LuckyTarget::OnDisable() {
  if (ColliderDetector* detector = colliderDetect.get()) detector->onTriggerEnter.RemoveById(hitListener_);
  hitListener_ = 0;
  if (moveSequence.IsActive()) moveSequence.Kill();
}

void LuckyTarget::Start() {
  const Vector3 p = transform()->position();
  bool placed = false;
  // A target already placed on a waypoint keeps its place and starts its tour there; the first
  // match within the tolerance wins. Any other position snaps to waypoint 0.
  for (size_t i = 0; i < waypoints.size(); ++i)
    if (math::Distance(p, waypoints[i]) < kWaypointTolerance) {
      currentWaypointIndex = static_cast<int>(i);
      placed = true;
      break;
    }
  if (!placed && !waypoints.empty()) transform()->set_position(waypoints[0]);
  SetupMoveLine();
  StartMovement();
}

bool LuckyTarget::IsAtAnyWaypoint() const {
  const Vector3 p = transform()->position();
  for (const Vector3& w : waypoints)
    if (math::Distance(p, w) < kWaypointTolerance) return true;
  return false;
}

void LuckyTarget::SetupMoveLine() {
  engine::LineRenderer* line = moveLineRenderer.get();
  if (!line) {
    engine::Log::Warning("Move line renderer is not assigned!");
    return;
  }
  line->set_positionCount(2);
  line->startWidth = line->endWidth = liveLineWidth;
  // The default unlit vertex-colour material.
  line->material = nullptr;
  line->startColor = line->endColor = lineColor;
  line->set_enabled(false);
}

void LuckyTarget::StartMovement() {
  // The old sequence must go first, or two loops would pull the same transform. With no waypoints
  // the target simply stands still.
  if (moveSequence.IsActive()) moveSequence.Kill();
  if (waypoints.empty()) return;
  // Tied to this component: the loop and its callbacks end with the target.
  moveSequence = engine::Tweens::NewSequence(this);
  if (randomizeMovement)
    MoveToRandomWaypoint();
  else
    MoveToNextWaypoint();
  moveSequence.SetLoops(-1);
}

// Both ends are copied into the callback, so the line shows the leg as it was built. The index
// moves on only when the leg completes: a target broken halfway from 1 to 2 still counts as being
// at 1.
void LuckyTarget::AppendLeg(int from, int to) {
  const Vector3 a = waypoints[static_cast<size_t>(from)];
  const Vector3 b = waypoints[static_cast<size_t>(to)];
  moveSequence.AppendCallback([this, a, b] { DrawLiveLine(a, b); });
  moveSequence.Append(engine::Tweens::Move(transform(), b, moveDuration).SetEase(easeType).OnComplete([this, to] {
    HideLine();
    currentWaypointIndex = to;
  }));
}

void LuckyTarget::MoveToNextWaypoint() {
  const int n = static_cast<int>(waypoints.size());
  const int s = currentWaypointIndex;
  // The modulo closes the tour. With four waypoints and s = 2 the legs are 2-3, 3-0, 0-1 and 1-2,
  // ending where the next loop begins.
  for (int i = 0; i < n; ++i) AppendLeg((s + i) % n, (s + i + 1) % n);
}

void LuckyTarget::MoveToRandomWaypoint() {
  const int n = static_cast<int>(waypoints.size());
  const int s = currentWaypointIndex;
  std::vector<int> order;
  for (int i = 0; i < n; ++i)
    if (i != s) order.push_back(i);
  int m = static_cast<int>(order.size());
  // Fisher-Yates shuffle: a random entry of the first m is swapped into the last of those places,
  // then m shrinks. The start s is left out of the draw.
  while (m > 1) {
    const int k = engine::Random::Range(0, m);
    --m;
    std::swap(order[static_cast<size_t>(m)], order[static_cast<size_t>(k)]);
  }
  int from = s;
  for (int a : order) {
    AppendLeg(from, a);
    from = a;
  }
  // The way back to s closes the tour, so the endless loop repeats without a jump. With s = 0 and
  // order 2, 3, 1 the legs are 0-2, 2-3, 3-1 and 1-0.
  AppendLeg(from, s);
}

void LuckyTarget::DrawLiveLine(const Vector3& start, const Vector3& end) {
  engine::LineRenderer* line = moveLineRenderer.get();
  if (!line) return;
  line->SetPosition(0, start);
  line->SetPosition(1, end);
  line->set_enabled(true);
}

void LuckyTarget::HideLine() {
  if (engine::LineRenderer* line = moveLineRenderer.get()) line->set_enabled(false);
}

void LuckyTarget::OnBallHit(engine::Collider* collider) {
  if (!BreaksTarget(BallOf(collider, currentBall.get()))) return;
  ShowBreakEffect();
  // Hiding unsubscribes and kills the loop: the target stops where it was hit.
  gameObject()->SetActive(false);
}

void LuckyTarget::ShowBreakEffect() {
  if (!breakablePrefab) return;
  const Vector3 at = breakSpawnPoint ? breakSpawnPoint->position() : transform()->position();
  engine::GameObject* pieces = engine::Instantiate(*breakablePrefab, at, transform()->rotation());
  // Adding up to a unit vector keeps the vertical part between 0 and 2, so no piece is pushed
  // downwards. At a breakForce of 5 the upward impulse lies between 0 and 10.
  if (pieces)
    for (engine::Rigidbody* body : pieces->GetComponentsInChildren<engine::Rigidbody>())
      body->AddForce((RandomUnitVector() + math::Up) * breakForce, engine::ForceMode::Impulse);
  gameObject()->SetActive(false);
  engine::Ref<engine::GameObject> fragments(pieces);
  // Real time, so it comes back during a pause too; owned by this component, so a scene that
  // ends first takes the call with it.
  engine::Tweens::DelayedCall(
      kReturnSeconds,
      [this, fragments] {
        if (engine::GameObject* f = fragments.get()) engine::Destroy(f);
        ResetTarget();
      },
      this)
      .SetUpdate(engine::TweenUpdate::Realtime);
}

void LuckyTarget::ResetTarget() {
  // The position is set before the object is shown, so it does not appear at the spot where it
  // broke. It must match currentWaypointIndex, because the rebuilt loop's first leg starts there.
  if (!waypoints.empty() && currentWaypointIndex >= 0 && currentWaypointIndex < static_cast<int>(waypoints.size()))
    transform()->set_position(waypoints[static_cast<size_t>(currentWaypointIndex)]);
  gameObject()->SetActive(true);
  StartMovement();
}

void LuckyTarget::UpdateMovementSettings(float newDuration, engine::Ease newEaseType, bool newRandomizeMovement) {
  moveDuration = newDuration;
  easeType = newEaseType;
  randomizeMovement = newRandomizeMovement;
  StartMovement();
}

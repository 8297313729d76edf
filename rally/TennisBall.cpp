#include "rally/TennisBall.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "rally/GameActions.h"
#include "rally/HitterBase.h"
#include "rally/RallySounds.h"

using engine::Vector3;
namespace math = engine::math;

engine::Event<std::string> TennisBall::OnBounce;

namespace {
constexpr float kMinSimulationSpeed = 0.1f;
constexpr float kMaxSimulationSpeed = 2.f;
constexpr float kFirstBouncePull = 0.2f;
constexpr float kLaterBouncePull = 0.1f;
constexpr float kLaterCourtModifier = 0.65f;
constexpr float kLaterLobModifier = 0.6f;
constexpr float kGroundModifier = 0.8f;
constexpr float kWallModifier = 0.7f;
constexpr float kGroundStopFactor = 2.f;
}  // namespace

void TennisBall::set_SimulationSpeed(float v) { simulationSpeed = math::Clamp(v, kMinSimulationSpeed, kMaxSimulationSpeed); }

float TennisBall::CurrentSpeed() const { return isMoving ? math::Magnitude(velocity) : 0.f; }

void TennisBall::ShowTrail(bool on) {
  if (auto* t = trailRenderer.get()) t->SetActive(on);
}

void TennisBall::Start() {
  ShowTrail(false);
  const float scaleY = transform()->localScale().y;
  if (auto* sphere = GetComponent<engine::SphereCollider>())
    ballRadius = sphere->radius * scaleY;
  else
    ballRadius = 0.5f * scaleY;
}

bool TennisBall::Hit(const Shot* shot, const Vector3& startPos, const Vector3& targetPos, HitterBase* hitter) {
  if (!shot || !canBeHit) return false;
  const float T = shot->travelTime / simulationSpeed;
  if (!std::isfinite(T) || T <= kMinTravelTime) {
    engine::Log::Error(fmt::format("A {} shot with travel time {} can't be launched; the ball is left as it was.",
                                   ToString(shot->shotType), shot->travelTime));
    return false;
  }
  ResetProperties();
  currentShot = *shot;
  startPosition = startPos;
  targetPosition = Vector3(targetPos.x, courtHeight, targetPos.z);
  currentTravelTime = T;
  currentPeakHeight = shot->peakHeight;
  transform()->set_position(startPos);

  initialDirection = math::Normalized(targetPos - startPos);
  initialDirection.y = 0.f;

  Vector3 h = targetPosition - startPos;
  h.y = 0.f;
  const float d = math::Magnitude(h);
  const Vector3 dir = d > 1e-5f ? h / d : Vector3(0);

  lastHitBy = hitter;
  isMoving = true;
  velocity = dir * (d / T) + math::Up * ((courtHeight - startPos.y - 0.5f * gravity * T * T) / T);
  BeginLeg();
  return true;
}

void TennisBall::ResetProperties() {
  currentShot.reset();
  isMoving = false;
  numberCourtBounces = 0;
  groundBounceCount = 0;
  lastHitBy.reset();
  initialDirection = Vector3(0);
  velocity = Vector3(0);
  bounceLayers.clear();
  lastSoundTime = 0.f;
  hasPlayedGroundSound = false;
  canBeHit = true;
  ShowTrail(false);
}

void TennisBall::BeginLeg() {
  legOrigin_ = transform()->position();
  legVelocity_ = velocity;
  legTime_ = 0.f;
  placed_ = legOrigin_;
  flownVelocity_ = velocity;
}

Vector3 TennisBall::ArcPosition(float t) const {
  return legOrigin_ + legVelocity_ * t + math::Up * (0.5f * gravity * t * t);
}

Vector3 TennisBall::ArcVelocity(float t) const { return legVelocity_ + math::Up * (gravity * t); }

float TennisBall::TouchTime(const engine::RaycastHit& hit, float t0, float t1, float chordShare) const {
  // The cast sphere's centre stands its radius off the surface's plane when it touches:
  // n.(p(t) - point) = r, a quadratic in t along the arc.
  const Vector3& n = hit.normal;
  const float r = kCastRadiusFactor * ballRadius;
  const float a = 0.5f * gravity * n.y;
  const float b = glm::dot(n, legVelocity_);
  const float c = glm::dot(n, legOrigin_ - hit.point) - r;
  const float span = t1 - t0;
  const float fallback = t0 + math::Clamp01(chordShare) * span;
  // The chord runs below the arc, so the arc may touch a little after the chord's end.
  const float lo = t0 - 0.05f * span, hi = t1 + span;
  float best = -1.f;
  const auto consider = [&](float t) {
    if (std::isfinite(t) && t >= lo && t <= hi && (best < 0.f || t < best)) best = t;
  };
  if (std::fabs(a) < 1e-7f) {
    if (std::fabs(b) > 1e-7f) consider(-c / b);
  } else {
    const float disc = b * b - 4.f * a * c;
    if (disc >= 0.f) {
      const float root = std::sqrt(disc);
      consider((-b - root) / (2.f * a));
      consider((-b + root) / (2.f * a));
    }
  }
  return best < 0.f ? fallback : math::Clamp(best, t0, t1);
}

void TennisBall::FixedUpdate() {
  if (!isMoving) return;
  // Moved or sped up by something else since the last step: the flight goes on from there.
  if (math::SqrMagnitude(transform()->position() - placed_) > 1e-12f || velocity != flownVelocity_) BeginLeg();
  float remaining = engine::Time::deltaTime() * simulationSpeed;
  const engine::LayerMask mask(courtLayer.value | groundLayer.value | wallLayer.value);
  const float castRadius = kCastRadiusFactor * ballRadius;
  for (int contacts = 0; remaining > 0.f;) {
    const float t0 = legTime_, t1 = legTime_ + remaining;
    const Vector3 from = transform()->position();
    const Vector3 to = ArcPosition(t1);
    const Vector3 step = to - from;
    const float length = math::Magnitude(step);
    engine::RaycastHit hit;
    if (length < kMinCastStep) {
      // Too short to cast: the ball stays put and a later step casts the whole way.
      legTime_ = t1;
      velocity = ArcVelocity(t1);
      break;
    }
    if (!engine::Physics::SphereCast(from, castRadius, step / length, hit, length, mask)) {
      legTime_ = t1;
      velocity = ArcVelocity(t1);
      transform()->set_position(to);
      break;
    }
    // The contact as the arc makes it: its moment, its speed and its point.
    const float touch = TouchTime(hit, t0, t1, hit.distance / length);
    velocity = ArcVelocity(touch);
    const Vector3 centre = ArcPosition(touch);
    if (glm::dot(hit.normal, centre - hit.point) > 0.f) hit.point = centre - hit.normal * castRadius;
    remaining -= touch - t0;
    legTime_ = touch;
    // Listeners of the contact see the ball where it touches.
    transform()->set_position(centre);
    if (!HandleContact(hit)) break;  // an ignored contact: the rest of the step is dropped
    if (!isMoving) {
      PlaceAbove(hit.point);
      ShowTrail(false);
      return;
    }
    BeginLeg();
    if (++contacts >= kMaxContactsPerFrame) break;
  }
  placed_ = transform()->position();
  flownVelocity_ = velocity;
  ShowTrail(true);
}

void TennisBall::Update() {
  engine::Transform* shown = visual.get();
  if (!shown) return;
  const Vector3 at = transform()->position();
  if (isMoving) {
    const float ahead = std::max(0.f, engine::Time::time() - engine::Time::fixedTime()) * simulationSpeed;
    const Vector3 onArc = ArcPosition(legTime_ + ahead);
    const Vector3 step = onArc - at;
    const float length = math::Magnitude(step);
    engine::RaycastHit hit;
    const engine::LayerMask mask(courtLayer.value | groundLayer.value | wallLayer.value);
    // Shown ahead only while that stretch is clear; a contact is the next step's to make.
    if (length > 1e-6f &&
        !engine::Physics::SphereCast(at, kCastRadiusFactor * ballRadius, step / length, hit, length, mask)) {
      shown->set_position(onArc);
      return;
    }
  }
  shown->set_localPosition(Vector3(0));
}

bool TennisBall::HandleContact(const engine::RaycastHit& hit) {
  const bool soundAllowed =
      engine::Time::time() - lastSoundTime > soundCooldown && CurrentSpeed() > minSoundVelocity;
  engine::GameObject* other = hit.gameObject();
  const int layer = other ? other->layer() : -1;
  if (layer < 0 || layer > 31) {
    engine::Log::Error(fmt::format("Invalid layer index: {0} on object {1}", layer, other ? other->name() : ""));
    return false;
  }
  const std::string layerName = engine::LayerMask::LayerToName(layer);
  bounceLayers.push_back(layerName);
  OnBounce.Invoke(layerName);

  if (groundLayer.Contains(layer)) {
    if (soundAllowed && !hasPlayedGroundSound) {
      RallySounds::PlayBallBounce();
      lastSoundTime = engine::Time::time();
      hasPlayedGroundSound = true;
    }
    GroundBounce(hit);
    return true;
  }
  if (soundAllowed) {
    RallySounds::PlayBallBounce();
    lastSoundTime = engine::Time::time();
  }
  if (courtLayer.Contains(layer))
    CourtBounce(hit);
  else if (wallLayer.Contains(layer))
    WallBounce(hit);
  else
    return false;
  return true;
}

float TennisBall::FirstBounceModifier() const {
  switch (currentShot ? currentShot->shotType : ShotType::Any) {
    case ShotType::Dink: return 1.0f;
    case ShotType::Flat: return 0.75f;
    case ShotType::TopSpin: return 0.6f;
    case ShotType::Slice: return 0.61f;
    case ShotType::DropOrLob: return 0.55f;
    case ShotType::Any:
    case ShotType::Volley: return 0.75f;
  }
  return 0.75f;
}

void TennisBall::PlaceAbove(const Vector3& point) { transform()->set_position(point + math::Up * ballRadius); }

void TennisBall::RaiseRallyEndOnce() {
  if (_isEventSubscribe) return;
  _isEventSubscribe = true;
  GameActions::InvokeTwoGroundBounces();
}

void TennisBall::CourtBounce(const engine::RaycastHit& hit) {
  if (!courtHeightSet) {
    courtHeight = hit.point.y;
    courtHeightSet = true;
  }
  ++numberCourtBounces;
  PlaceAbove(hit.point);
  if (numberCourtBounces == 1) {
    ApplyBounce(hit.normal, FirstBounceModifier());
    canBeHit = true;
    GameActions::InvokeBallHitCourt();
    return;
  }
  if (numberCourtBounces >= maxBounces || CurrentSpeed() < minBounceVelocity) {
    StopBall();
  } else {
    const bool lob = currentShot && currentShot->shotType == ShotType::DropOrLob;
    ApplyBounce(hit.normal, lob ? kLaterLobModifier : kLaterCourtModifier);
    canBeHit = false;
  }
  RaiseRallyEndOnce();
}

void TennisBall::GroundBounce(const engine::RaycastHit& hit) {
  ++groundBounceCount;
  PlaceAbove(hit.point);
  if (CurrentSpeed() < kGroundStopFactor * minBounceVelocity + SettleGain()) {
    // A ball that comes to rest on the ground at its first touch there is out all the same.
    StopBall();
    RaiseRallyEndOnce();
    return;
  }
  ApplyBounce(hit.normal, kGroundModifier);
  canBeHit = false;
  RaiseRallyEndOnce();
}

float TennisBall::SettleGain() const {
  // A ball that leaves the ground at the floor speed, its cast sphere a sliver above the ground,
  // falls back after t = (v + sqrt(v^2 + 2 |g| gap)) / |g|, faster by |g| t. A ball settled
  // there comes back with about that speed for ever, more than the stop threshold alone: the
  // gain counts toward the stop, or the ball would hop there without end.
  const float g = std::fabs(gravity);
  const float v = minBounceVelocity;
  const float gap = (1.f - kCastRadiusFactor) * ballRadius;
  return v + std::sqrt(v * v + 2.f * g * gap);
}

void TennisBall::WallBounce(const engine::RaycastHit& hit) {
  // Straight above the contact, whatever the wall's normal: the next cast ignores the wall it
  // still touches.
  PlaceAbove(hit.point);
  ApplyBounce(hit.normal, kWallModifier);
  canBeHit = false;
}

void TennisBall::ApplyBounce(const Vector3& normal, float modifier) {
  const float speed = CurrentSpeed();
  Vector3 dir = math::Normalized(velocity);
  dir = math::Normalized(dir - 2.f * glm::dot(dir, normal) * normal);
  const Vector3 pull = currentShot ? currentShot->bounceDirection : Vector3(0);
  const float f = numberCourtBounces == 1 ? kFirstBouncePull : kLaterBouncePull;
  dir.x += (pull.x - dir.x) * f;
  dir.z += (pull.z - dir.z) * f;
  dir = math::Normalized(dir);
  if (math::SqrMagnitude(dir) < 1e-10f) dir = initialDirection;

  const float k = std::pow(coefficientOfRestitution, static_cast<float>(numberCourtBounces));
  velocity = dir * (k * modifier * speed);
  if (std::fabs(velocity.y) < minBounceVelocity) velocity.y = velocity.y >= 0.f ? minBounceVelocity : -minBounceVelocity;

  startPosition = transform()->position();
  const float distance = currentShot ? currentShot->baseBounceDistance : 0.f;
  targetPosition = startPosition + dir * distance;
  currentTravelTime = (currentShot ? currentShot->bounceTravelTime : 0.f) / simulationSpeed;
  currentPeakHeight = k * modifier * (currentShot ? currentShot->peakHeight : 0.f);
}

void TennisBall::StopBall() {
  isMoving = false;
  velocity = Vector3(0);
  ShowTrail(false);
  canBeHit = false;
  GameActions::InvokeBallStopped();
}

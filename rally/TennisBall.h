#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "rally/Shot.h"

class HitterBase;
namespace engine {
struct RaycastHit;
}

// The ball: it flies itself on the arc of its shot, finds its contacts with a sphere cast each
// fixed step, bounces by the game's own model and raises the rally's ball events. Each leg (the
// launch, then every bounce) is flown on its exact arc from where and how fast it began, so the
// ball lands where the arc touches; a step's time left after a bounce is flown on the new leg.
class TennisBall : public engine::Behaviour {
 public:
  TennisBall() = default;

  engine::LayerMask courtLayer;   // surfaces inside the lines
  engine::LayerMask wallLayer;    // net, fences, stands
  engine::LayerMask groundLayer;  // everything outside the lines
  int maxBounces = 4;
  float coefficientOfRestitution = 0.8f;
  // The floor of the vertical speed after a bounce and the stop threshold of court bounces.
  float minBounceVelocity = 0.05f;
  float simulationSpeed = 1.f;
  // The trail effect, shown only while the ball flies.
  engine::Ref<engine::GameObject> trailRenderer;
  float soundCooldown = 0.15f;
  float minSoundVelocity = 1.f;
  std::optional<Shot> currentShot;
  float ballRadius = 0.f;
  engine::Vector3 velocity{0};
  engine::Vector3 startPosition{0};
  engine::Vector3 targetPosition{0};
  float currentTravelTime = 0.f;
  float currentPeakHeight = 0.f;
  bool isMoving = false;
  int numberCourtBounces = 0;
  bool canBeHit = true;
  engine::Vector3 initialDirection{0};
  engine::Ref<HitterBase> lastHitBy;
  int groundBounceCount = 0;
  float gravity = -9.81f;
  // Every launch aims at this height; the first court contact sets it for the ball's life.
  float courtHeight = 0.1106f;
  float lastSoundTime = 0.f;
  bool hasPlayedGroundSound = false;
  std::vector<std::string> bounceLayers;
  // The drawn ball (a child): each frame it is placed on the arc at the frame's own time, ahead
  // of the last fixed step, so the ball moves smoothly at any frame rate.
  engine::Ref<engine::Transform> visual;
  // Every contact, with the contacted layer's name, before any count changes.
  static engine::Event<std::string> OnBounce;
  // The rally end has been raised for this ball (at most once in its life).
  bool _isEventSubscribe = false;
  bool courtHeightSet = false;

  const std::optional<Shot>& CurrentShot() const { return currentShot; }
  int NumberCourtBounces() const { return numberCourtBounces; }
  HitterBase* LastHitBy() const { return lastHitBy.get(); }
  bool IsMoving() const { return isMoving; }
  const std::vector<std::string>& BounceLayers() const { return bounceLayers; }
  bool CanBeHit() const { return canBeHit; }
  void set_CanBeHit(bool v) { canBeHit = v; }
  float BallRadius() const { return ballRadius; }
  void set_BallRadius(float v) { ballRadius = v; }
  engine::Vector3 StartPosition() const { return startPosition; }
  void set_StartPosition(const engine::Vector3& v) { startPosition = v; }
  engine::Vector3 TargetPosition() const { return targetPosition; }
  void set_TargetPosition(const engine::Vector3& v) { targetPosition = v; }
  float CurrentTravelTime() const { return currentTravelTime; }
  void set_CurrentTravelTime(float v) { currentTravelTime = v; }
  float CurrentPeakHeight() const { return currentPeakHeight; }
  void set_CurrentPeakHeight(float v) { currentPeakHeight = v; }
  float SimulationSpeed() const { return simulationSpeed; }
  // Clamped to 0.1 .. 2.
  void set_SimulationSpeed(float v);
  // The speed while flying, else 0.
  float CurrentSpeed() const;

  // Launches the ball from startPos so it lands at targetPos's horizontal spot, at court height,
  // after the shot's travel time. Returns whether it launched: not without a shot, not while
  // the ball cannot be hit, and not with a travel time too short to fly.
  bool Hit(const Shot* shot, const engine::Vector3& startPos, const engine::Vector3& targetPos, HitterBase* hitter);
  // Ends any flight and clears the flight's state; the rally-end flag and court height stay.
  void ResetProperties();
  static bool IsInLayerMask(int layer, engine::LayerMask mask) { return mask.Contains(layer); }

  void Start() override;
  // The flight keeps to the fixed step, as the hit zones and the strikes do, so a rally plays
  // out the same at any frame rate.
  void FixedUpdate() override;
  // Places the drawn ball.
  void Update() override;

  // Launches shorter than this can't be flown (their speed would be unbounded).
  static constexpr float kMinTravelTime = 1e-4f;
  static constexpr float kCastRadiusFactor = 0.95f;
  static constexpr float kMinCastStep = 0.001f;
  // A step flies on through at most this many contacts; the rest of its time is dropped.
  static constexpr int kMaxContactsPerFrame = 8;

 private:
  // Whether the contact was answered (a bounce or a stop).
  bool HandleContact(const engine::RaycastHit& hit);
  // The current leg: where and how fast it began, and the ball time flown on it.
  void BeginLeg();
  engine::Vector3 ArcPosition(float t) const;
  engine::Vector3 ArcVelocity(float t) const;
  // The leg time, between t0 and t1, at which the cast sphere touches the surface of `hit`.
  float TouchTime(const engine::RaycastHit& hit, float t0, float t1, float chordShare) const;
  void CourtBounce(const engine::RaycastHit& hit);
  void GroundBounce(const engine::RaycastHit& hit);
  void WallBounce(const engine::RaycastHit& hit);
  void ApplyBounce(const engine::Vector3& normal, float modifier);
  void StopBall();
  void PlaceAbove(const engine::Vector3& point);
  void RaiseRallyEndOnce();
  void ShowTrail(bool on);
  float FirstBounceModifier() const;
  // The speed a ball settled on the ground picks up each time it falls back onto it.
  float SettleGain() const;

  engine::Vector3 legOrigin_{0};
  engine::Vector3 legVelocity_{0};
  float legTime_ = 0.f;
  // What the flight last left on the ball; anything else there restarts the leg from it.
  engine::Vector3 placed_{0};
  engine::Vector3 flownVelocity_{0};
};

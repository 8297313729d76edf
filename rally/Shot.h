#pragma once
#include "engine/core/Math.h"
#include "rally/ShotType.h"

class ShotTypeData;

// The launch record of one hit: a shot type's data scaled by the hit's power and spin.
class Shot {
 public:
  Shot() = default;
  // A copy of the asset's six values.
  explicit Shot(const ShotTypeData& data);
  // The base shot scaled: power raises the arc and shortens the flight, spin bends the bounces.
  Shot(const Shot& baseShot, float powerModifier, float spinModifier);

  ::ShotType shotType = ::ShotType::Any;
  float peakHeight = 0.f;
  float travelTime = 0.f;
  engine::Vector3 bounceDirection{0};
  float baseBounceDistance = 0.f;
  float bounceTravelTime = 0.f;

  ::ShotType ShotType() const { return shotType; }
  float PeakHeight() const { return peakHeight; }
  float TravelTime() const { return travelTime; }
  engine::Vector3 BounceDirection() const { return bounceDirection; }
  float BaseBounceDistance() const { return baseBounceDistance; }
  float BounceTravelTime() const { return bounceTravelTime; }

  // Power at 1 or above shortens the travel time to at most this share of it.
  static constexpr float kMaxPowerTimeCut = 0.3f;
  static constexpr float kBasePeakFactor = 0.8f;
  static constexpr float kPeakPerPower = 0.4f;
  static constexpr float kSpinSideways = 0.3f;
};

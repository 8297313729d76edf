#pragma once
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "rally/ShotType.h"

// The data asset of one shot type: how high, how long and where its ball bounces.
class ShotTypeData {
 public:
  ShotTypeData() = default;

  ShotType typeOfShot = ShotType::Any;
  // For the editor; nothing reads it.
  std::string shotDescription;
  float peakHeight = 2.f;
  // Seconds from the racket to the target.
  float travelTime = 1.f;
  // World direction the ball is pulled toward at its bounces.
  engine::Vector3 bounceDirection{0, 0, 1};
  float baseBounceDistance = 3.f;
  float bounceTravelTime = 0.8f;

  ShotType TypeOfShot() const { return typeOfShot; }
  const std::string& ShotDescription() const { return shotDescription; }
  float PeakHeight() const { return peakHeight; }
  float TravelTime() const { return travelTime; }
  engine::Vector3 BounceDirection() const { return bounceDirection; }
  float BaseBounceDistance() const { return baseBounceDistance; }
  float BounceTravelTime() const { return bounceTravelTime; }

  // Reads an asset; a value of the wrong kind keeps its default with a warning naming the key.
  // A travel time that is not a number above 0 rejects the whole asset (it could never land).
  static std::shared_ptr<ShotTypeData> FromJson(const engine::Json& json);
};

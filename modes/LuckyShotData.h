#pragma once
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "rally/SerivceData.h"
#include "rally/ShotType.h"

// The ball machine's shot: what the round hands to the shot service at every launch. The round
// writes the start and target points while it runs.
struct BallMachineShot {
  // Named like the type it holds; the type itself is reached as ::ShotType inside.
  ::ShotType ShotType = ::ShotType::Flat;
  engine::Vector3 StartPosition{0};
  engine::Vector3 TargetPosition{0};
  float PowerFactor = 1.f;
  float SpinFactor = 0.f;
};

// The Lucky Shot round's settings: where the player stands and what the machine plays. One
// shared asset: the points the round writes into the shot stay in it for the rest of the run.
class LuckyShotData {
 public:
  LuckyShotData() = default;

  // Only the player's stance is read.
  ServiceInfo serviceInfo;
  std::shared_ptr<BallMachineShot> ballMachineShot = std::make_shared<BallMachineShot>();
  // Each launch takes a random registered shot type instead of the record's.
  bool useRandomShotTypes = false;

  // Bad values are logged and keep the defaults; a missing shot record stays missing.
  static std::shared_ptr<LuckyShotData> FromJson(const engine::Json& json);
};

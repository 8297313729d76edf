#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The champion row's animation: while enabled, the row swells and settles again and again.
class ChampionPulse : public engine::Behaviour {
 public:
  ChampionPulse() = default;
  engine::Ref<engine::Transform> target;
  float scale = 1.15f;
  float halfPeriod = 0.45f;

  void OnEnable() override;
  void OnDisable() override;
};

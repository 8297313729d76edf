#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "stadium/Env.h"

// Puts the visit's level's stadium around the court a moment after the backdrop loads.
class EnvirnmentManager : public engine::Behaviour {
 public:
  EnvirnmentManager() = default;
  // The stadium made from the level's template.
  engine::Ref<Env> currentEnv;

  void Start() override;

 private:
  engine::Routine StartRoutine();
  float spawnDelay_ = 0.1f;
};

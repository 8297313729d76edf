#pragma once
#include "engine/core/Component.h"

// Marks the root of a level's stadium template ("AllEnv/Env_<n>").
class Env : public engine::Behaviour {
 public:
  Env() = default;
};

#pragma once
#include "engine/core/Component.h"

// Marks the hand that holds the ball before the player's serve.
class PlayerHand : public engine::Behaviour {
 public:
  PlayerHand() = default;
};

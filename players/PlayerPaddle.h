#pragma once
#include "engine/core/Component.h"

// Marks where the player's paddle is; the hitter takes it as its paddle point.
class PlayerPaddle : public engine::Behaviour {
 public:
  PlayerPaddle() = default;
};

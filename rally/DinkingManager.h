#pragma once
#include "engine/core/Component.h"

// The kitchen referee of a match.
class DinkingManager : public engine::Behaviour {
 public:
  DinkingManager() = default;
  // The ball is inside the kitchen, refreshed every frame.
  bool isInKitchen = false;
};

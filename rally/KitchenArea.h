#pragma once
#include "engine/core/Component.h"

// Marks the match scene's kitchen object; it carries no data and no behaviour.
class KitchenArea : public engine::Behaviour {
 public:
  KitchenArea() = default;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The places of a character's details on a card layout.
class PlayerDetailsOnCard : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Slider> powerScore;
  engine::Ref<engine::Slider> speedSlider;
  engine::Ref<engine::Slider> staminaSlider;
  engine::Ref<engine::Slider> powerSlider;
};

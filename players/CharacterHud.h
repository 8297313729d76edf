#pragma once
#include "data/MatchHud.h"
#include "rally/BaseState.h"

namespace engine {
class GameObject;
}

// What the characters' states ask of the point's HUD, which the match builds: the button group
// of the state they enter, and the dink and shot groups of the touch layout. The match's HUD
// implements it; the characters find it as the run-time state's `hudUI` (`PlayerLinks::Hud`).
class CharacterHud : public MatchHud {
 public:
  // Shows the state's button group (touch layout) or hides the joystick (PC).
  virtual void SetHudUIState(BaseStateName stateName) = 0;
  // The dink buttons and the shot buttons; none while the HUD has no such group.
  virtual engine::GameObject* DinkButtons() const = 0;
  virtual engine::GameObject* ShotButtons() const = 0;
};

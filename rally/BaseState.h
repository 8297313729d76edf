#pragma once
#include <cstdint>
#include <string>

#include "data/PlayerType.h"
#include "engine/core/Component.h"

// The states a character's machine can run; also picks the HUD's button group.
enum class BaseStateName : std::int32_t { None = 0, Aim = 1, Service = 2, Locomotion = 3, Dink = 4 };
const char* ToString(BaseStateName name);


// The base of every state: pooled on the character, set up afresh on each activation.
class BaseState : public engine::Behaviour {
 public:
  BaseStateName stateName = BaseStateName::None;
  // The owning character (a Player or an AiPlayer), given by Init.
  engine::Ref<engine::Component> owner;

  virtual void Init(engine::Component* newOwner) { owner = newOwner; }
  virtual void Enter() {}
  // Once per physics step while active.
  virtual void Execute() {}
  // Only when removed by name; clearing all active states skips it.
  virtual void Exit() {}
};

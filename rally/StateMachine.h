#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "rally/BaseState.h"

// Runs several states of one character at once, each physics step, in the order they were
// activated.
class StateMachine : public engine::Behaviour {
 public:
  PlayerType playerType = PlayerType::Player;
  // The human character (a Player), used when playerType is Player.
  engine::Ref<engine::Component> player;
  // The opponent character (an AiPlayer), used when playerType is AI.
  engine::Ref<engine::Component> Ai;
  // Every state this character can run.
  std::vector<engine::Ref<BaseState>> allStates;
  // Active states in activation order, each at most once.
  std::vector<engine::Ref<BaseState>> activeStates;

  void AddState(BaseStateName stateName);
  void RemoveState(BaseStateName stateName);
  // Empties the active list without running any Exit.
  void ClearActiveState();
  // The first active state of class T (or derived), or none.
  template <class T>
  T* GetStateComponent() const {
    for (auto& s : activeStates)
      if (BaseState* state = s.get())
        if (auto* t = engine::detail::ComponentAs<T>(state)) return t;
    return nullptr;
  }
  BaseState* GetBaseState(BaseStateName stateName) const;
  // Whether this very state is among the active ones.
  bool IsActive(const BaseState* state) const;

  void FixedUpdate() override;
  // Editor validation: the owner reference that doesn't fit playerType is cleared.
  void OnValidate() override;
};

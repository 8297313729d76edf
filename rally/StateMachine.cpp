/*
 * Keeps a list of running states drawn from a larger set of available ones. Adding a state binds
 * it to the character and enters it before listing it; from then on each fixed step executes it
 * until it is removed or the list is cleared. States are looked up by name, and a repeated add is
 * ignored.
 */
#include "rally/StateMachine.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

void StateMachine::AddState(BaseStateName stateName) {
  for (auto& s : activeStates)
    if (s && s->stateName == stateName) return;
  BaseState* found = nullptr;
  for (auto& s : allStates)
    if (s && s->stateName == stateName) {
      found = s.get();
      break;
    }
  if (!found) {
    engine::Log::Error(fmt::format("State '{0}' not found.", ToString(stateName)));
    return;
  }
  // The owner must match playerType; with none set, the state is neither initialised nor entered.
  engine::Component* chosen = nullptr;
  if (playerType == PlayerType::Player && player)
    chosen = player.get();
  else if (playerType == PlayerType::AI && Ai)
    chosen = Ai.get();
  if (!chosen) {
    engine::Log::Error("No valid player instance found.");
    return;
  }
  // Init comes first so that Enter can already use the character. The state joins the list last,
  // so IsActive is still false for it during Enter.
  found->Init(chosen);
  found->Enter();
  activeStates.emplace_back(found);
}

void StateMachine::RemoveState(BaseStateName stateName) {
  for (size_t i = 0; i < activeStates.size(); ++i) {
    BaseState* s = activeStates[i].get();
    if (s && s->stateName == stateName) {
      // The state is still listed while Exit runs. The raw pointer identifies it afterwards,
      // because index `i` may by then refer to another entry.
      s->Exit();
      // Exit may itself have changed the list: remove this state wherever it now stands.
      for (size_t k = 0; k < activeStates.size(); ++k)
        if (activeStates[k].get() == s) {
          activeStates.erase(activeStates.begin() + static_cast<long>(k));
          break;
        }
      return;
    }
  }
}

void StateMachine::ClearActiveState() { activeStates.clear(); }

BaseState* StateMachine::GetBaseState(BaseStateName stateName) const {
  for (auto& s : activeStates)
    if (s && s->stateName == stateName) return s.get();
  return nullptr;
}

// Compares identity, not name: another state object with the same stateName does not count.
bool StateMachine::IsActive(const BaseState* state) const {
  for (auto& s : activeStates)
    if (s.get() == state) return true;
  return false;
}

void StateMachine::FixedUpdate() {
  // By index, re-reading the size: a state added during the step runs in this same step.
  for (size_t i = 0; i < activeStates.size(); ++i)
    if (BaseState* s = activeStates[i].get()) s->Execute();
}

void StateMachine::OnValidate() {
  if (playerType == PlayerType::AI)
    player.reset();
  else
    Ai.reset();
}

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/assets/Resources.h"

namespace engine {

class Animator;

// Code attached to an animator state: told when the state is entered, on every evaluation
// while it plays, and when it is left. Each animator gets its own instances when it binds.
class StateMachineBehaviour {
 public:
  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>(const Json& settings)>;

  StateMachineBehaviour() = default;
  virtual ~StateMachineBehaviour() = default;

  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}

  // Behaviour types by the name controllers use in their "behaviours" lists. Registering a name
  // again replaces its factory; registrations last for the process, like compiled code.
  static void Register(const std::string& type, Factory factory);
  // A new behaviour of the type, or null (logged) when the type is unknown.
  static std::unique_ptr<StateMachineBehaviour> Create(const std::string& type, const Json& settings);
};

}  // namespace engine

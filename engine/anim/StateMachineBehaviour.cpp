/*
 * Keeps a process-wide table from type name to factory: Register fills it, and Create looks a name
 * up and runs its factory with the settings.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <fmt/format.h>

#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The local static is built on first use, so Register can run during another source file's static
// initialisation.
std::map<std::string, StateMachineBehaviour::Factory>& Factories() {
  static std::map<std::string, StateMachineBehaviour::Factory> factories;
  return factories;
}
}  // namespace

void StateMachineBehaviour::Register(const std::string& type, Factory factory) {
  Factories()[type] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(const std::string& type, const Json& settings) {
  auto it = Factories().find(type);
  // An empty factory counts as unregistered, since calling it would throw.
  if (it == Factories().end() || !it->second) {
    Log::Warning(fmt::format("State machine behaviour type '{}' is not registered", type));
    return nullptr;
  }
  return it->second(settings);
}

}  // namespace engine

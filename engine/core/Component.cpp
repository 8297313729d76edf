/*
 * Ties a component to its game object and to the world that runs it. Name and tag are read from
 * the game object, so they need an attached component. Methods registered by name go into a small
 * table on the component, while delayed calls wait in one list shared through the world, where
 * each entry is matched to its component by the host pointer.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  World::ActivityChanged();
  // The flag has changed by now, but the hooks wait: a component that is unattached, not yet
  // awoken, being destroyed or on an inactive object just keeps the new setting.
  if (!gameObject_ || !awoken_ || destroyRequested()) return;
  if (!gameObject_->activeInHierarchy()) return;
  if (on)
    World::Get().EnableComponent(this);
  else
    World::Get().DisableComponent(this);
}

std::string Component::ClassName() const {
  // typeid on the object itself gives its most derived type, so engine::TargetGroup yields
  // "TargetGroup" even when called through Component. If demangling fails, the raw name is used.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  auto pos = full.rfind("::");
  return pos == std::string::npos ? full : full.substr(pos + 2);
}

Coroutine Component::StartCoroutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
void Component::StopCoroutine(const Coroutine& routine) { Routines::Stop(routine); }
void Component::StopAllCoroutines() { Routines::StopAll(this); }

// A name has at most one entry: registering it again replaces the function and keeps its place.
void Component::RegisterMethod(const std::string& name, std::function<void()> fn) {
  for (auto& m : methods_)
    if (m.first == name) {
      m.second = std::move(fn);
      return;
    }
  methods_.emplace_back(name, std::move(fn));
}

bool Component::HasMethod(const std::string& name) const {
  for (auto& m : methods_)
    if (m.first == name) return true;
  return false;
}

bool Component::CallMethod(const std::string& name) {
  for (auto& m : methods_)
    if (m.first == name) {
      // Runs a copy, because the function may register methods itself, which could replace it or
      // move the table while it runs.
      auto fn = m.second;
      SafeCall(this, name.c_str(), fn);
      return true;
    }
  return false;
}

void Component::Invoke(const std::string& method, float delay) {
  // The due time is absolute and a negative delay counts as 0: at 10 s, a delay of 2 is due at 12.
  // The name is not checked here, so it may be registered later.
  World::Get().delayedCalls().push_back(
      {this, life(), method, Time::timeAsDouble() + (delay > 0 ? delay : 0), 0, false});
}

void Component::InvokeRepeating(const std::string& method, float delay, float interval) {
  // The delay sets the first call alone; the interval is stored for the repeats.
  World::Get().delayedCalls().push_back(
      {this, life(), method, Time::timeAsDouble() + (delay > 0 ? delay : 0), interval, true});
}

void Component::CancelInvoke() {
  // Entries are marked rather than erased, so positions in the shared list stay valid if a delayed
  // call cancels others.
  for (auto& d : World::Get().delayedCalls())
    if (d.host == this) d.cancelled = true;
}

void Component::CancelInvoke(const std::string& method) {
  for (auto& d : World::Get().delayedCalls())
    if (d.host == this && d.method == method) d.cancelled = true;
}

bool Component::IsInvoking(const std::string& method) const {
  // Cancelled entries can still be in the list, so they must be passed over.
  for (auto& d : World::Get().delayedCalls())
    if (d.host == this && d.method == method && !d.cancelled) return true;
  return false;
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// A piece of behaviour on a game object. The engine calls the lifecycle hooks at fixed moments:
// Awake and OnEnable inside the call that makes the object live, Start before the first
// FixedUpdate or Update, OnDisable and OnDestroy when it goes.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // The type's own name without namespaces ("PlayerHit").
  std::string ClassName() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool) {}
  // Editor validation: called once the scene or template that made the component is built.
  virtual void OnValidate() {}

  // Timed routines; they stop when this object is destroyed or deactivated.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

  // Methods callable by name: delayed calls, animation events and SendMessage find them here.
  void RegisterMethod(const std::string& name, std::function<void()> fn);
  bool HasMethod(const std::string& name) const;
  bool CallMethod(const std::string& name);

  // Delayed calls by method name, on scaled time.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float interval);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

  // The per-frame hooks a component's type may define; the frame phases pass over the others.
  enum Hook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllHooks = 7 };

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  std::uint8_t hooks_ = kAllHooks;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
  std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

// Marker base for game behaviours.
class Behaviour : public Component {};
using MonoBehaviour = Behaviour;

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
// Asked by nearly every component every frame: inline, so each is a few loads rather than a call.
inline Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyRequested();
}

template <class T>
constexpr std::uint8_t detail::HooksOf() {
  return static_cast<std::uint8_t>((DeclaresFixedUpdate<T>() ? Component::kFixedUpdateHook : 0) |
                                   (DeclaresUpdate<T>() ? Component::kUpdateHook : 0) |
                                   (DeclaresLateUpdate<T>() ? Component::kLateUpdateHook : 0));
}
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace engine

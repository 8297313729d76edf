#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class Component;
class Transform;
class Scene;

namespace detail {
// dynamic_cast<T*> of a component, remembered per concrete class. Within a complete object of
// one class (and the component hierarchy has no virtual bases) the way from the Component part
// to the T part is always the same offset, or there is none, so the class's answer is worked
// out once with dynamic_cast and reused: lookups by type walk every component of every object
// after each change of the world, and a dynamic_cast through a deep hierarchy costs hundreds of
// instructions. Per thread, so no lock is needed; a small table indexed by the class, two
// classes to a set (the last one worked out first), since a match holds about a hundred classes of
// component and a class pushed out is worked out again at every turn it comes back.
struct ConversionSlot {
  const std::type_info* type = nullptr;
  std::int32_t offset = 0;
  bool is = false;
};
inline constexpr std::size_t kConversionSets = 128;
template <class T, class C>
ConversionSlot* ConversionSetOf(const std::type_info* type) {
  thread_local std::array<ConversionSlot, 2 * kConversionSets> slots{};
  const auto key = reinterpret_cast<std::uintptr_t>(type);
  return &slots[2 * (((key >> 4) ^ (key >> 11)) & (kConversionSets - 1))];
}
template <class T, class C>
T* ComponentAs(C* c) {
  const std::type_info* type = &typeid(*c);
  ConversionSlot* set = ConversionSetOf<T, C>(type);
  const ConversionSlot* slot = set;
  if (slot->type != type && (++slot)->type != type) {
    T* t = dynamic_cast<T*>(c);
    set[1] = set[0];
    set[0].type = type;
    set[0].is = t != nullptr;
    set[0].offset = t ? static_cast<std::int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c)) : 0;
    return t;
  }
  return slot->is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot->offset) : nullptr;
}
// Whether what an object holds of this class is already known to have no T part, as lookups
// of T see it (false: not known). An object's transform is seen only by lookups of transforms.
const std::type_info& TransformType();
template <class T>
bool KnownNotA(const std::type_info& type) {
  if (type == TransformType()) return !std::is_same_v<T, Transform>;
  const ConversionSlot* set = ConversionSetOf<T, Component>(&type);
  return (set[0].type == &type && !set[0].is) || (set[1].type == &type && !set[1].is);
}

// Whether T declares its own per-frame hook (a hook that cannot be named from here, or is
// overloaded, counts as declared, so nothing that runs is ever passed over).
template <class T>
constexpr bool DeclaresFixedUpdate() {
  if constexpr (requires { &T::FixedUpdate; })
    return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  else
    return true;
}
template <class T>
constexpr bool DeclaresUpdate() {
  if constexpr (requires { &T::Update; })
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  else
    return true;
}
template <class T>
constexpr bool DeclaresLateUpdate() {
  if constexpr (requires { &T::LateUpdate; })
    return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  else
    return true;
}
// Component::Hook bits of the hooks T defines.
template <class T>
constexpr std::uint8_t HooksOf();
}  // namespace detail

// A thing in a scene: a name, a tag, a layer, a transform and an ordered list of components.
class GameObject final : public Object {
 public:
  // A new object: under parent when given, else at the root of the scene being built, else of
  // the active scene.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  Transform* transform() const { return transform_.get(); }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  // Remembered until any object's active flag or parent changes.
  bool activeInHierarchy() const {
    return activeStamp_ == World::hierarchyStamp() ? activeInHierarchy_ : WorkOutActiveInHierarchy();
  }
  void SetActive(bool active);

  int layer() const { return layer_; }
  void set_layer(int layer);
  void SetLayerRecursively(int layer);
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    SetHooks(raw, detail::HooksOf<T>());
    Attach(std::move(owned));
    return raw;
  }
  // The answers for the last few types asked are remembered until the component list changes.
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
      return transform_.get();
    } else {
      static const char type = 0;  // its address names T
      for (const Memo& m : memo_)
        if (m.type == &type) return static_cast<T*>(m.found);
      T* found = nullptr;
      for (auto& c : components_)
        if (auto* t = detail::ComponentAs<T>(c.get())) {
          found = t;
          break;
        }
      Remember(&type, found);
      return found;
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then children depth-first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named method on every component that registered it.
  void SendMessage(const std::string& method);

  // The first active object with this name in the loaded scenes.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);

  // Depth-first list of this object and its descendants.
  std::vector<GameObject*> Subtree(bool includeInactive = true) const;

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(std::string name);
  bool WorkOutActiveInHierarchy() const;
  static void SetHooks(Component* c, std::uint8_t hooks);
  struct Memo {
    const void* type = nullptr;
    void* found = nullptr;
  };
  static constexpr std::size_t kMemoSize = 4;
  void Remember(const void* type, void* found) const {
    memo_[memoNext_] = {type, found};
    memoNext_ = (memoNext_ + 1) % kMemoSize;
  }
  void Forget() const { memo_ = {}; }
  void Attach(std::unique_ptr<Component> c);

  std::unique_ptr<Transform> transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::array<Memo, kMemoSize> memo_{};
  mutable std::size_t memoNext_ = 0;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  mutable bool activeInHierarchy_ = true;
  mutable std::uint64_t activeStamp_ = 0;  // hierarchy stamp activeInHierarchy_ was worked out at
  bool pendingBuild_ = false;
  // While World::DestroyNow takes a subtree out of its scene: the object's place in the subtree, plus one.
  std::uint32_t leaving_ = 0;
  // How many of its components have not started yet: the world's start pass looks only at objects holding one.
  std::uint32_t unstarted_ = 0;
  int layer_ = 0;
  std::string tag_ = "Untagged";
};

namespace detail {
GameObject* ParentObject(const GameObject* go);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  for (GameObject* go : Subtree(includeInactive))
    if (includeInactive || go->activeInHierarchy())
      if (T* t = go->GetComponent<T>()) return t;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  for (GameObject* go : Subtree(includeInactive))
    if (includeInactive || go->activeInHierarchy())
      for (T* t : go->GetComponents<T>()) out.push_back(t);
  return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = detail::ParentObject(go))
    if (T* c = go->GetComponent<T>()) return c;
  return nullptr;
}
}  // namespace engine

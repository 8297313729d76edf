#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// For every object of the loaded scenes, in load then creation order, its first component of
// type T (what GetComponent<T> answers); objects without one are left out, and so is nothing
// else (inactive, disabled or dying ones are for the caller to skip). The answer is kept until
// an object or component comes or goes, so a per-frame walk costs only the matches. The next
// call after such a change replaces the list: copy it before running code that may make one.
template <class T>
const std::vector<T*>& ObjectsWith() {
  struct Cache {
    std::uint64_t version = 0;
    std::vector<T*> list;
  };
  static Cache cache;
  if (cache.version != World::structureVersion()) {
    // Components known to have no T part coming or going (an effect made and gone) change nothing.
    if (!World::ChangedOnlyBy(cache.version, [](const std::type_info& type, std::uint8_t) { return detail::KnownNotA<T>(type); })) {
      cache.list.clear();
      World::Get().ForEachObject([](GameObject* go) {
        if (T* t = go->GetComponent<T>()) cache.list.push_back(t);
      });
    }
    cache.version = World::structureVersion();
  }
  return cache.list;
}

// Every object of the loaded scenes with a component of any of the types, in load then creation
// order, kept and replaced like the list above.
template <class... Ts>
const std::vector<GameObject*>& ObjectsWithAny() {
  struct Cache {
    std::uint64_t version = 0;
    std::vector<GameObject*> list;
  };
  static Cache cache;
  if (cache.version != World::structureVersion()) {
    if (!World::ChangedOnlyBy(cache.version,
                              [](const std::type_info& type, std::uint8_t) { return (... && detail::KnownNotA<Ts>(type)); })) {
      cache.list.clear();
      World::Get().ForEachObject([](GameObject* go) {
        if ((... || (go->GetComponent<Ts>() != nullptr))) cache.list.push_back(go);
      });
    }
    cache.version = World::structureVersion();
  }
  return cache.list;
}

// The first component of type T on an object of the loaded scenes, in load then creation order;
// objects that are inactive (or going away) only when asked.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (T* t : ObjectsWith<T>()) {
    GameObject* go = t->gameObject();
    if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) continue;
    return t;
  }
  return nullptr;
}

// Every such component, in the same order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (T* first : ObjectsWith<T>()) {
    GameObject* go = first->gameObject();
    if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) continue;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace engine

#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// The first component of type T on an object of the loaded scenes, in load then creation order;
// objects that are inactive (or going away) only when asked.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  World::Get().ForEachObject([&](GameObject* go) {
    if (found || go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) return;
    found = go->GetComponent<T>();
  });
  return found;
}

// Every such component, in the same order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  World::Get().ForEachObject([&](GameObject* go) {
    if (go->destroyRequested() || (!includeInactive && !go->activeInHierarchy())) return;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  });
  return out;
}

}  // namespace engine

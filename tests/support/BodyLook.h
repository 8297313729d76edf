#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace testing_support {

// Which character a built body shows, read from what the player sees: the shirt's material
// ("Shirt<n>") on the body's torso; -1 when there is no body or no shirt.
inline int BodyCharacter(const engine::GameObject* body) {
  if (!body) return -1;
  for (auto* r : body->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (r->gameObject()->name() != "Torso") continue;
    auto material = r->sharedMaterial();
    const std::string name = material ? material->name : std::string();
    if (name.rfind("Shirt", 0) != 0 || name.size() == 5) return -1;
    return std::stoi(name.substr(5));
  }
  return -1;
}

}  // namespace testing_support

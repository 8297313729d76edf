/*
 * Keeps the panel templates in a map from path to type and template. Registering wraps the
 * caller's builder and hands the same wrapper to the map and to the engine's resources, so a copy
 * made by either route is marked and inactive.
 */
#include "frontend/PanelTemplates.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frontend/PanelEnum.h"

namespace {
struct Registered {
  PanelType type = PanelType::None;
  std::shared_ptr<engine::Template> made;
};
// Sorted by path. Templates are editor data: they outlive every run of the process.
std::map<std::string, Registered>& Registry() {
  static std::map<std::string, Registered> registry;
  return registry;
}
}  // namespace

void PanelTemplates::Register(const std::string& name, PanelType type, engine::Template::Builder builder) {
  const std::string path = kFolder + name;
  // The wrapper overwrites the type of a marker the root already has. With no builder, or a
  // builder that returns null, it returns null and marks nothing.
  auto wrapped = [type, builder = std::move(builder)]() -> engine::GameObject* {
    engine::GameObject* root = builder ? builder() : nullptr;
    if (!root) return nullptr;
    if (PanelEnum* marker = root->GetComponent<PanelEnum>())
      marker->panelType = type;
    else
      root->AddComponent<PanelEnum>(type);
    // Switched off before the copy wakes: its handlers wait for the first show.
    root->SetActive(false);
    return root;
  };
  // Registering "Shop" twice leaves one entry, "UIPanels/Shop", holding the second type and
  // builder.
  Registry()[path] = {type, std::make_shared<engine::Template>(path, wrapped)};
  engine::Resources::RegisterTemplate(path, wrapped);
}

// Only the map's entry goes; the template given to the engine's resources stays.
bool PanelTemplates::Unregister(const std::string& name) { return Registry().erase(kFolder + name) > 0; }

std::vector<PanelTemplates::Entry> PanelTemplates::All() {
  std::vector<Entry> out;
  for (const auto& [path, r] : Registry()) out.push_back({path, r.type});
  return out;
}

engine::GameObject* PanelTemplates::Instantiate(PanelType type, engine::Transform* parent) {
  for (const auto& [path, r] : Registry())
    if (r.type == type) return engine::Instantiate(*r.made, parent);
  return nullptr;
}

#pragma once
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "frontend/PanelType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The menu's panel templates, kept under "UIPanels/<name>" for the whole process. Each one is
// also an ordinary object template by that path. A copy made here starts inactive, so a panel's
// enable handler runs only when the menu shows it, never at creation.
class PanelTemplates {
 public:
  PanelTemplates() = delete;

  static constexpr const char* kFolder = "UIPanels/";

  struct Entry {
    std::string path;
    PanelType type = PanelType::None;
  };

  // Registers (or replaces) the template "UIPanels/<name>" of a panel type. The builder makes the
  // panel's root; a PanelEnum naming the type is added to it when it has none.
  static void Register(const std::string& name, PanelType type, engine::Template::Builder builder);
  // Forgets a template (tests of a missing panel). Returns whether one was there.
  static bool Unregister(const std::string& name);
  // Every registered panel template, sorted by path, so the first match is always the same one.
  static std::vector<Entry> All();
  // A copy of the first template of the type (by path) as an inactive child of parent; none when
  // no template shows that type.
  static engine::GameObject* Instantiate(PanelType type, engine::Transform* parent);
};

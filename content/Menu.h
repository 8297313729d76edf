#pragma once
#include <string>

#include "engine/assets/Resources.h"
#include "frontend/PanelType.h"

// The menu's editor data: the "UIScene" scene, its top bar and one "UIPanels/" template for every
// panel type.
namespace content {

inline constexpr const char* kLuckyShotScene = "LuckyShot";

// Every menu panel template. A panel type nobody has built yet gets a titled, empty panel with
// a working Back, so the menu never asks for a panel that is not there.
void RegisterMenuPanelTemplates();

// Registers a panel's template as "UIPanels/<name>" (replacing the placeholder of that name).
// The builder makes the panel's root; the registry switches it off before the copy wakes, so
// the panel component's OnEnable/OnDisable run at every show and hide, and only then.
void RegisterMenuPanel(const std::string& name, PanelType type, engine::Template::Builder builder);

// The template name of each panel type ("MainMenu", "Tournament", ...); empty for None and
// LeaderBoard, which have none.
std::string MenuPanelName(PanelType type);

// The main menu, mode selection, level list and versus window.
void RegisterMenuTemplates();

// The tournament ladder.
void RegisterTournamentTemplate();

// A titled, empty panel with a Back button, for a panel that is not built yet.
engine::GameObject* BuildPlaceholderPanel(const std::string& title);

}  // namespace content

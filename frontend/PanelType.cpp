/*
 * Names panel types through a switch without a default, so that a compiler with the usual warning
 * on reports a member added without a case.
 */
#include "frontend/PanelType.h"

std::string PanelTypeName(PanelType type) {
  switch (type) {
    case PanelType::None: return "None";
    case PanelType::MainMenu: return "MainMenu";
    case PanelType::ModeSelection: return "ModeSelection";
    case PanelType::LevelSelection: return "LevelSelection";
    case PanelType::TournmentSelection: return "TournmentSelection";
    case PanelType::Shop: return "Shop";
    case PanelType::Settings: return "Settings";
    case PanelType::Character: return "Character";
    case PanelType::VsWindow: return "VsWindow";
    case PanelType::Profile: return "Profile";
    case PanelType::LeaderBoard: return "LeaderBoard";
    case PanelType::NameChanger: return "NameChanger";
  }
  // Reached only by a number cast to the type from outside the members: 42 gives "42".
  return std::to_string(static_cast<std::int32_t>(type));
}

// Registers the settings, profile, name-entry and shop panels and what they are made of.
#include "content/Menu.h"
#include "content/art/PlayerPanelIcons.h"
#include "content/menu/PlayerPanels.h"
#include "engine/assets/Resources.h"

namespace content {

// Registers the icons, the two row templates and the four panels of this group, with the row
// builders declared here because the header does not offer them.
engine::GameObject* BuildProfileRow();
engine::GameObject* BuildShopItem();

void RegisterPlayerPanelTemplates() {
  art::RegisterPanelIcons();
  // The row templates come before the panels, since BuildProfilePanel loads the profile row by
  // this name, as the leaderboard panel does too.
  engine::Resources::RegisterTemplate(kProfileRowTemplate, BuildProfileRow);
  engine::Resources::RegisterTemplate(kShopItemTemplate, BuildShopItem);
  RegisterMenuPanel(MenuPanelName(PanelType::Settings), PanelType::Settings, BuildSettingsPanel);
  RegisterMenuPanel(MenuPanelName(PanelType::Profile), PanelType::Profile, BuildProfilePanel);
  RegisterMenuPanel(MenuPanelName(PanelType::NameChanger), PanelType::NameChanger, BuildNameChangerPanel);
  RegisterMenuPanel(MenuPanelName(PanelType::Shop), PanelType::Shop, BuildShopPanel);
}

}  // namespace content

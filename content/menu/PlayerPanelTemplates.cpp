// Registers the settings, profile, name-entry and shop panels and what they are made of.
#include "content/art/PlayerPanelIcons.h"
#include "content/menu/PlayerPanels.h"
#include "engine/assets/Resources.h"
#include "frontend/PanelTemplates.h"

namespace content {

engine::GameObject* BuildProfileRow();
engine::GameObject* BuildShopItem();

void RegisterPlayerPanelTemplates() {
  art::RegisterPanelIcons();
  engine::Resources::RegisterTemplate(kProfileRowTemplate, BuildProfileRow);
  engine::Resources::RegisterTemplate(kShopItemTemplate, BuildShopItem);
  PanelTemplates::Register("Settings", PanelType::Settings, BuildSettingsPanel);
  PanelTemplates::Register("Profile", PanelType::Profile, BuildProfilePanel);
  PanelTemplates::Register("NameChanger", PanelType::NameChanger, BuildNameChangerPanel);
  PanelTemplates::Register("Shop", PanelType::Shop, BuildShopPanel);
}

}  // namespace content

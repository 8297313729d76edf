#pragma once

namespace engine {
class GameObject;
}

// The settings, profile, name-entry and shop panels of the menu, with the profile's row and the
// shop's offer templates and the menu icons.
namespace content {

inline constexpr const char* kProfileRowTemplate = "Menu/ProfileRow";
inline constexpr const char* kShopItemTemplate = "Menu/ShopItem";
// The shop's offers (a ShopScriptable asset under assets/).
inline constexpr const char* kShopItemsAsset = "Shop/ShopItems";

// Registers the four panels under "UIPanels/", in place of their placeholders, and the rest.
void RegisterPlayerPanelTemplates();

// The panels' roots, as their templates build them.
engine::GameObject* BuildSettingsPanel();
engine::GameObject* BuildProfilePanel();
engine::GameObject* BuildNameChangerPanel();
engine::GameObject* BuildShopPanel();

}  // namespace content

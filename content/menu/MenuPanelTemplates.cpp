// The menu's panel templates under "UIPanels/". Every type first gets a placeholder; the panels
// that exist replace theirs below.
#include "content/Menu.h"
#include "content/CharacterPanel.h"
#include "content/menu/PlayerPanels.h"
#include "content/art/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frontend/GlobalUIManager.h"
#include "frontend/PanelTemplates.h"

namespace content {

namespace {
namespace pal = palette;
namespace ui = uikit;

// Title shown on the placeholder of each panel.
std::string PlaceholderTitle(PanelType type) {
  // None and LeaderBoard have no case here and get the empty title, which is not drawn because
  // RegisterMenuPanelTemplates skips both.
  switch (type) {
    case PanelType::MainMenu: return "MAIN MENU";
    case PanelType::ModeSelection: return "SELECT MODE";
    case PanelType::LevelSelection: return "SELECT LEVEL";
    case PanelType::TournmentSelection: return "TOURNAMENT";
    case PanelType::Shop: return "SHOP";
    case PanelType::Settings: return "SETTINGS";
    case PanelType::Character: return "CHARACTERS";
    case PanelType::VsWindow: return "VERSUS";
    case PanelType::Profile: return "PROFILE";
    case PanelType::NameChanger: return "YOUR NAME";
    default: return "";
  }
}
}  // namespace

// Gives the name a panel is registered under, so a placeholder and the panel that replaces it must
// both take it from here. An empty name means that no template is registered for the type. The
// tournament has its own case because its name differs from the enumerator's spelling.
std::string MenuPanelName(PanelType type) {
  switch (type) {
    case PanelType::None:
    case PanelType::LeaderBoard: return "";
    case PanelType::TournmentSelection: return "Tournament";
    default: return PanelTypeName(type);
  }
}

void RegisterMenuPanel(const std::string& name, PanelType type, engine::Template::Builder builder) {
  PanelTemplates::Register(name, type, std::move(builder));
}

engine::GameObject* BuildPlaceholderPanel(const std::string& title) {
  engine::GameObject* root = engine::GameObject::Create("Panel");
  engine::RectTransform::Of(root)->Stretch(0, 0, 0, 150);
  engine::GameObject* card = ui::Element("Card", root->transform(), ui::kCentre, ui::kCentre, {0, -20}, {1100, 560});
  ui::Panel(card, pal::PanelDark, 36.f);
  engine::GameObject* heading = ui::Element("Title", card->transform(), ui::kTop, ui::kTop, {0, -40}, {1000, 140});
  ui::Label("Text", heading->transform(), title, 96.f, pal::Accent);
  engine::GameObject* note = ui::Element("Note", card->transform(), ui::kCentre, ui::kCentre, {0, 10}, {1000, 80});
  ui::Label("Text", note->transform(), "Coming soon", 48.f, pal::TextLight);
  engine::Button* back = ui::TextButton("BackButton", card->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 50}, {420, 120},
                                        "BACK", pal::AccentBlue, pal::TextLight, 52.f);
  // The manager is looked up at the click, not while the panel is built, and without one the click
  // does nothing.
  back->onClick.AddListener([] {
    if (GlobalUIManager* manager = GlobalUIManager::Instance()) manager->GoBack();
  });
  return root;
}

void RegisterMenuPanelTemplates() {
  // The placeholders must go in before the calls below the loop; registered after them, they would
  // take the place of the built panels.
  for (PanelType type : kAllPanelTypes) {
    const std::string name = MenuPanelName(type);
    if (name.empty()) continue;
    const std::string title = PlaceholderTitle(type);
    // The title is captured by value because the builder can run long after this pass of the loop,
    // when the local string is gone.
    RegisterMenuPanel(name, type, [title] { return BuildPlaceholderPanel(title); });
  }
  // Built panels replace their placeholders here, one line each.
  RegisterMenuTemplates();
  // This and the calls beside it rely on MenuPanelName giving the same name as in the loop; under
  // another name the placeholder would stay.
  RegisterTournamentTemplate();
  RegisterCharacterPanelTemplates();
  RegisterPlayerPanelTemplates();
}

}  // namespace content

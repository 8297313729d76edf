// The profile panel: the player's name over the table of statistics, and Close.
#include "content/art/Palette.h"
#include "content/menu/PlayerPanels.h"
#include "content/ui/UiKit.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frontend/ProfilePanel.h"
#include "frontend/ProfileRow.h"

namespace content {

namespace {

using engine::Vector2;
namespace pal = palette;
namespace ui = uikit;

// Builds the profile panel and the row template for its table of statistics. The panel's builder
// creates an empty table and gives it, with the name text, the close button and the loaded row
// template, to ProfilePanel. The rows are not made here; each one made from the template carries a
// ProfileRow that refers to its background and three texts. The row template must be registered
// before the panel is built.
struct ProfileLayout {
  Vector2 card{1180, 936};
  float tableWidth = 1040.f;
  float nameFont = 72.f;
  float rowFont = 40.f;
  Vector2 closeButton{360, 92};
};
constexpr ProfileLayout kLayout{};

}  // namespace

// One row: the background on the root, then the serial number, the heading and the value.
engine::GameObject* BuildProfileRow() {
  engine::GameObject* root = engine::GameObject::Create("ProfileRow");
  // The height comes from ProfilePanel, so the row and the panel that lays out the table use the
  // same figure, and the width is the table's own.
  engine::RectTransform::Of(root)->set_sizeDelta({kLayout.tableWidth, ProfilePanel::kRowHeight});
  auto* row = root->AddComponent<ProfileRow>();
  row->bgImg = ui::Panel(root, pal::PanelDark, 10.f);
  // The serial number takes 16 to 86 from the left edge and the heading starts at 100, so even a
  // wide number stays clear of it.
  engine::GameObject* serial = ui::Element("Serial", root->transform(), ui::kLeft, ui::kLeft, {16, 0}, {70, 70});
  row->serialNumber = ui::Label("Text", serial->transform(), "", 32.f, pal::Accent);
  engine::GameObject* heading = ui::Element("Heading", root->transform(), ui::kLeft, ui::kLeft, {100, 0}, {520, 70});
  row->headingTxt = ui::Label("Text", heading->transform(), "", kLayout.rowFont, pal::TextLight, engine::TextAnchor::MiddleLeft);
  engine::GameObject* value = ui::Element("Value", root->transform(), ui::kRight, ui::kRight, {-32, 0}, {400, 70});
  // Values are aligned to the right, so their ends line up 32 units from the row's edge whatever
  // their length.
  row->valueTxt = ui::Label("Text", value->transform(), "", kLayout.rowFont, pal::Accent, engine::TextAnchor::MiddleRight);
  return root;
}

engine::GameObject* BuildProfilePanel() {
  engine::GameObject* root = engine::GameObject::Create("ProfilePanel");
  engine::RectTransform::Of(root)->Stretch(0, 0, 0, 130);
  engine::GameObject* card = ui::Element("Card", root->transform(), ui::kCentre, ui::kCentre, {0, 0}, kLayout.card);
  ui::Panel(card, pal::PanelDark, 40.f);
  engine::Transform* c = card->transform();

  engine::GameObject* caption = ui::Element("Caption", c, ui::kTop, ui::kTop, {0, -18}, {1000, 44});
  ui::Label("Text", caption->transform(), "PLAYER PROFILE", 36.f, pal::TextLight);
  engine::GameObject* name = ui::Element("PlayerName", c, ui::kTop, ui::kTop, {0, -58}, {1040, 84});
  // Made before the panel component, which configures the table's layout when it wakes.
  engine::GameObject* table = ui::Element("StatsTable", c, ui::kTop, ui::kTop, {0, -150}, {kLayout.tableWidth, 0});

  auto* panel = root->AddComponent<ProfilePanel>();
  panel->playerName = ui::Label("Text", name->transform(), "", kLayout.nameFont, pal::Accent);
  panel->statsTableContainer = table->transform();
  panel->statRowPrefab = engine::Resources::Load<engine::Template>(kProfileRowTemplate);
  // The button spans 22 to 114 above the card's bottom. With the table starting at 150, that
  // leaves 936 - 150 - 114 = 672 units for the rows.
  panel->closeBtn = ui::TextButton("CloseButton", c, {0.5f, 0.f}, {0.5f, 0.f}, {0, 22}, kLayout.closeButton, "CLOSE",
                                   pal::AccentBlue, pal::TextLight, 48.f);
  return root;
}

}  // namespace content

// The controls guide popup and its row.
#include "content/InputBindings.h"
#include "content/art/Palette.h"
#include "content/templates/Templates.h"
#include "content/ui/ButtonShortcut.h"
#include "content/ui/UiKit.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "match/ControlGuidePanel.h"
#include "match/ControlGuideRow.h"

namespace content {

namespace {

using engine::Vector2;
namespace pal = palette;
namespace ui = uikit;

// Builds the popup that lists the controls, and the template for one of its rows. The popup gets
// an empty, self-sizing column; ControlGuidePanel receives that column, the row template and the
// asset with the guide's content, so the rows are added later and not here. Layout components then
// place them, which is why a row's height is stated to the layout as well as on its rectangle. The
// row template has to be registered before the popup is built, as the popup looks it up by name.
struct GuideLayout {
  Vector2 popup{1040, 830};
  float rowWidth = 880.f;
  float rowHeight = 62.f;
  float rowSpacing = 6.f;
  float font = 38.f;
  Vector2 continueSize{340, 110};
};
constexpr GuideLayout kGuide{};
// Above the HUD's canvas, which uses 10, so the guide covers the touch controls.
constexpr int kGuideSortingOrder = 20;

engine::GameObject* BuildRow() {
  engine::GameObject* row = engine::GameObject::Create("ControlGuideRow");
  engine::RectTransform::Of(row)->Place(ui::kTop, ui::kTop, {0, 0}, {kGuide.rowWidth, kGuide.rowHeight});
  // The column controls its children's heights and asks for the preferred one, so the height
  // placed above would not be enough by itself.
  row->AddComponent<engine::LayoutElement>()->preferredHeight = kGuide.rowHeight;
  ui::Panel(row, engine::Color(1, 1, 1, 0.06f), 12.f)->raycastTarget = false;
  auto* r = row->AddComponent<ControlGuideRow>();
  engine::GameObject* heading = ui::Element("Heading", row->transform(), ui::kLeft, ui::kLeft, {24, 0},
                                            {kGuide.rowWidth * 0.42f, kGuide.rowHeight});
  r->headingTxt = ui::Label("Text", heading->transform(), "", kGuide.font, pal::TextLight, engine::TextAnchor::MiddleLeft);
  engine::GameObject* keys = ui::Element("Keys", row->transform(), ui::kRight, ui::kRight, {-24, 0},
                                         {kGuide.rowWidth * 0.55f, kGuide.rowHeight});
  r->keysTxt = ui::Label("Text", keys->transform(), "", kGuide.font, pal::Accent, engine::TextAnchor::MiddleRight);
  return row;
}

engine::GameObject* BuildGuide() {
  engine::GameObject* root = ui::CanvasRoot("ControlGuidePanel", kGuideSortingOrder);
  engine::GameObject* dim = engine::GameObject::Create("Backdrop", root->transform());
  engine::RectTransform::Of(dim)->Stretch();
  ui::Panel(dim, pal::Dim, 0.f);
  // Sits on the canvas root, while popUpUI is set to the inner card alone: whatever is done to
  // that transform leaves the dimmed backdrop as it is.
  auto* panel = root->AddComponent<ControlGuidePanel>();
  panel->controlGuideScriptable = engine::Resources::Load<ControlGuideScriptable>(templates::kControlGuideAsset);
  panel->controlGuideRowPrefab = engine::Resources::Load<engine::Template>(templates::kControlGuideRow);

  engine::GameObject* popup = ui::Element("PopUp", root->transform(), ui::kCentre, ui::kCentre, {0, 0}, kGuide.popup);
  ui::Panel(popup, pal::PanelDark, 32.f);
  panel->popUpUI = popup->transform();
  engine::GameObject* title = ui::Element("Title", popup->transform(), ui::kTop, ui::kTop, {0, -30}, {900, 90});
  ui::Label("Text", title->transform(), "CONTROLS", 64.f, pal::TextLight);

  // Starts with no height and hangs from its top edge, so it grows downwards as rows arrive. Rows
  // take 62 units plus 6 between them; from -140 down to the button's top there are 830 - 140 -
  // 150 = 540 units. Eight rows need 8 * 68 - 6 = 538 and just fit, nine would run into the
  // button.
  engine::GameObject* rows = ui::Element("Rows", popup->transform(), ui::kTop, ui::kTop, {0, -140}, {kGuide.rowWidth, 0});
  auto* layout = rows->AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = kGuide.rowSpacing;
  layout->childControlWidth = true;
  layout->childControlHeight = true;
  layout->childForceExpandWidth = true;
  // Keeps rows at their preferred 62 units instead of sharing out spare height among them.
  layout->childForceExpandHeight = false;
  rows->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  panel->controlGuideRowParent = rows->transform();

  panel->continueButton = ui::TextButton("ContinueButton", popup->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 40},
                                         kGuide.continueSize, "CONTINUE", pal::AccentBlue, pal::TextLight);
  // A player on the keyboard or a pad closes it without reaching for the mouse.
  panel->continueButton->gameObject()->AddComponent<ButtonShortcut>(input::kSubmit);
  return root;
}

}  // namespace

void RegisterControlGuideTemplates() {
  engine::Resources::RegisterTemplate(templates::kControlGuideRow, BuildRow);
  engine::Resources::RegisterTemplate(templates::kControlGuide, BuildGuide);
}

}  // namespace content

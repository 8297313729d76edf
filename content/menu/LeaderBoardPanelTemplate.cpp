// The leaderboard overlay over the menu: the top ten in the game's table rows, and Close.
#include "content/menu/LeaderBoardPanel.h"
#include "content/art/Palette.h"
#include "content/menu/PlayerPanels.h"
#include "content/ui/UiKit.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "frontend/FirebaseLeaderBoardUIManager.h"

namespace content {

namespace {
namespace pal = palette;
namespace ui = uikit;
constexpr engine::Vector2 kCard{1180, 930};
constexpr float kTableWidth = 1040.f;
// The menu's dark panel colour, solid: the rows are read against it, not against the menu.
const engine::Color kCardColour{pal::PanelDark.r, pal::PanelDark.g, pal::PanelDark.b, 1.f};
}  // namespace

engine::GameObject* BuildLeaderBoardPanel(engine::Transform* canvas) {
  engine::GameObject* root = engine::GameObject::Create("LeaderBoardPanel", canvas);
  // Hidden until the menu shows it: the board loads when it opens, not when it is built.
  root->SetActive(false);
  engine::RectTransform::Of(root)->Stretch(0, 0, 0, 130);
  // The board is a screen of its own: the menu under it is dimmed and takes no taps.
  ui::Panel(root, pal::Dim, 0.f);
  engine::GameObject* card = ui::Element("Card", root->transform(), ui::kCentre, ui::kCentre, {0, 0}, kCard);
  ui::Panel(card, kCardColour, 40.f);
  engine::Transform* c = card->transform();
  engine::GameObject* caption = ui::Element("Caption", c, ui::kTop, ui::kTop, {0, -20}, {1000, 60});
  ui::Label("Text", caption->transform(), "LEADERBOARD", 52.f, pal::Accent);
  engine::GameObject* content = ui::Element("Rows", c, ui::kTop, ui::kTop, {0, -100}, {kTableWidth, 0});
  auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
  layout->childForceExpandHeight = false;
  layout->childForceExpandWidth = true;
  layout->childControlHeight = true;
  layout->childControlWidth = true;
  layout->spacing = 6.f;
  auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;

  auto* panel = root->AddComponent<FirebaseLeaderBoardUIManager>();
  panel->leaderboardRowPrefab = engine::Resources::Load<engine::Template>(kProfileRowTemplate);
  panel->leaderboardContent = content->transform();
  panel->closeBtn = ui::TextButton("CloseButton", c, {0.5f, 0.f}, {0.5f, 0.f}, {0, 22}, {360, 92}, "CLOSE",
                                   pal::AccentBlue, pal::TextLight, 48.f);
  return root;
}

}  // namespace content

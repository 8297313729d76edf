// The shop: the offers' grid in the middle, the wallet sliding in from the left and a note that
// nothing can be bought yet sliding in from the right.
#include "content/art/PlayerPanelIcons.h"
#include "content/art/Palette.h"
#include "content/menu/PlayerPanels.h"
#include "content/ui/UiKit.h"
#include "data/CoinText.h"
#include "data/DiamondText.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "frontend/ShopGridDetails.h"
#include "frontend/ShopItem.h"
#include "frontend/ShopPanel.h"

namespace content {

namespace {

using engine::Vector2;
namespace pal = palette;
namespace ui = uikit;

// Builds two separate object trees: one offer card with blank contents, and the shop panel that
// surrounds the grid of offers. BuildShopPanel does not call BuildShopItem; it gives
// ShopGridDetails a loaded item template, the offers' data and the grid to put them in. Around the
// grid it builds two side panels parked at mirrored positions, the wallet with its coin and
// diamond labels and the note. ShopPanel comes last and receives both side panels with the
// distance at which they rest.
struct ShopLayout {
  Vector2 centre{1080, 880};
  // Used both for the card's own size and for the grid's cells, so a card's contents are placed
  // for exactly this space.
  Vector2 cell{320, 340};
  float cellSpacing = 24.f;
  int columns = 3;
  Vector2 side{360, 560};
  // Where the side panels wait, off the screen, and how far from the middle they come to rest.
  float sideStart = 1400.f;
  // At 740 a side panel 360 wide covers 560 to 920 from the middle, which leaves 20 between it and
  // the centre card, whose edge is at 540.
  float sideRest = 740.f;
};
constexpr ShopLayout kLayout{};
inline constexpr engine::Color kOfferFace = engine::Rgb(0x22304F, 0.95f);
inline constexpr engine::Color kPriceFace = engine::Rgb(0x3C8A57);

// One amount of the wallet: its icon and its label.
engine::Text* WalletLine(engine::Transform* parent, const char* name, const char* icon, float y) {
  // The icon (96) and the amount (190) fill 286 of the 300 width from opposite ends, so a longer
  // number grows leftwards towards the icon.
  engine::GameObject* line = ui::Element(name, parent, ui::kTop, ui::kTop, {0, y}, {300, 110});
  engine::GameObject* picture = ui::Element("Icon", line->transform(), ui::kLeft, ui::kLeft, {0, 0}, {96, 96});
  auto* image = picture->AddComponent<engine::Image>();
  image->sprite = engine::Resources::Load<engine::Sprite>(icon);
  image->raycastTarget = false;
  engine::GameObject* amount = ui::Element("Amount", line->transform(), ui::kRight, ui::kRight, {0, 0}, {190, 96});
  // The zero only stands until the component that receives this label writes the real amount.
  return ui::Label("Text", amount->transform(), "0", 56.f, pal::TextLight, engine::TextAnchor::MiddleRight);
}

// The sign of x picks the side. The rect is returned, not the object, because ShopPanel holds its
// side panels by their rects.
engine::RectTransform* SidePanel(engine::Transform* parent, const char* name, float x) {
  engine::GameObject* side = ui::Element(name, parent, ui::kCentre, ui::kCentre, {x, 0}, kLayout.side);
  ui::Panel(side, pal::PanelDark, 36.f);
  return engine::RectTransform::Of(side);
}

}  // namespace

// One offer: its icon, what it gives and its price on the button.
engine::GameObject* BuildShopItem() {
  engine::GameObject* root = engine::GameObject::Create("ShopItem");
  // Only the size is set: the position in the panel comes from the grid the card is placed under.
  engine::RectTransform::Of(root)->set_sizeDelta(kLayout.cell);
  ui::Panel(root, kOfferFace, 28.f);
  auto* item = root->AddComponent<ShopItem>();
  engine::GameObject* icon = ui::Element("Icon", root->transform(), ui::kTop, ui::kTop, {0, -24}, {128, 128});
  // The picture, the reward and the price are left empty here, and ShopItem keeps pointers to all
  // three so they can be filled for each offer.
  item->iconImg = icon->AddComponent<engine::Image>();
  item->iconImg->raycastTarget = false;
  engine::GameObject* reward = ui::Element("Reward", root->transform(), ui::kTop, ui::kTop, {0, -160}, {300, 64});
  item->itemReward = ui::Label("Text", reward->transform(), "", 42.f, pal::TextLight);
  item->shopBtn = ui::TextButton("BuyButton", root->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 22}, {250, 86}, "",
                                 kPriceFace, pal::TextLight, 44.f);
  // The price is the buy button's own caption, found by name. The label that TextButton makes must
  // therefore stay a direct child called Text.
  item->itemPrice = item->shopBtn->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>();
  return root;
}

engine::GameObject* BuildShopPanel() {
  engine::GameObject* root = engine::GameObject::Create("ShopPanel");
  engine::RectTransform::Of(root)->Stretch(0, 0, 0, 130);
  engine::Transform* r = root->transform();

  engine::GameObject* centre = ui::Element("Offers", r, ui::kCentre, ui::kCentre, {0, -10}, kLayout.centre);
  ui::Panel(centre, pal::PanelDark, 40.f);
  engine::GameObject* title = ui::Element("Title", centre->transform(), ui::kTop, ui::kTop, {0, -24}, {1000, 110});
  ui::Label("Text", title->transform(), "SHOP", 90.f, pal::Accent);
  // Every column brings its spacing except the last: 3 * (320 + 24) - 24 = 1008, which fits the
  // 1080 wide card. Four columns would need 1352.
  const float gridWidth = static_cast<float>(kLayout.columns) * (kLayout.cell.x + kLayout.cellSpacing) - kLayout.cellSpacing;
  // The height is fixed at two rows, 2 * 340 + 24 = 704, so the grid ends 854 below the card's
  // top, within its 880. That is room for six offers; a third row would start at 878, on the
  // card's bottom edge.
  engine::GameObject* gridObject = ui::Element("Grid", centre->transform(), ui::kTop, ui::kTop, {0, -150},
                                               {gridWidth, 2 * kLayout.cell.y + kLayout.cellSpacing});
  auto* grid = gridObject->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = kLayout.cell;
  grid->spacing = Vector2(kLayout.cellSpacing);
  grid->constraintCount = kLayout.columns;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  auto* details = gridObject->AddComponent<ShopGridDetails>();
  details->shopScriptable = engine::Resources::Load<ShopScriptable>(kShopItemsAsset);
  details->shopPrefab = engine::Resources::Load<engine::Template>(kShopItemTemplate);
  // The offers must go directly under the object that carries the layout group, since a group
  // arranges its own children.
  details->parent = gridObject->transform();

  engine::RectTransform* wallet = SidePanel(r, "Wallet", -kLayout.sideStart);
  engine::GameObject* walletTitle = ui::Element("Title", wallet->transform(), ui::kTop, ui::kTop, {0, -30}, {320, 70});
  ui::Label("Text", walletTitle->transform(), "WALLET", 52.f, pal::Accent);
  auto* coins = wallet->gameObject()->AddComponent<CoinText>();
  coins->coinsText = WalletLine(wallet->transform(), "Coins", art::kCoinIcon, -140);
  auto* diamonds = wallet->gameObject()->AddComponent<DiamondText>();
  diamonds->diamondsText = WalletLine(wallet->transform(), "Diamonds", art::kGemIcon, -280);

  engine::RectTransform* note = SidePanel(r, "Note", kLayout.sideStart);
  engine::GameObject* noteTitle = ui::Element("Title", note->transform(), ui::kTop, ui::kTop, {0, -30}, {320, 70});
  ui::Label("Text", noteTitle->transform(), "COMING SOON", 48.f, pal::Accent);
  engine::GameObject* noteText = ui::Element("Text", note->transform(), ui::kCentre, ui::kCentre, {0, -30}, {300, 380});
  engine::Text* body = ui::Label("Text", noteText->transform(),
                                 "Offers can't be bought in this version yet.",
                                 38.f, pal::TextLight);
  // The sentence is much longer than the 300 wide box, so without wrapping it would run out of the
  // side panel.
  body->wrap = true;

  // Made last, so the side panels are there for it to remember when it wakes.
  auto* panel = root->AddComponent<ShopPanel>();
  panel->leftSidePanel = wallet;
  panel->rightSidePanel = note;
  // One unsigned distance serves both sides, as the panels start at -1400 and 1400.
  panel->centerOffset = kLayout.sideRest;
  return root;
}

}  // namespace content

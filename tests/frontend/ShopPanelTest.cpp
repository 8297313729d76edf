#include <string>
#include <vector>

#include "content/menu/PlayerPanels.h"
#include "engine/tween/Tweens.h"
#include "frontend/ShopGridDetails.h"
#include "frontend/ShopItem.h"
#include "frontend/ShopPanel.h"
#include "tests/frontend/PlayerPanelFixture.h"

namespace {

class ShopPanelTest : public PlayerPanelFixture {
 protected:
  ShopPanel* Open() { return Shown<ShopPanel>(PanelType::Shop); }
  ShopGridDetails* Grid(ShopPanel* shop) { return shop->GetComponentInChildren<ShopGridDetails>(); }
  // The offers the grid shows, as "reward price" pairs.
  std::vector<std::string> Offers(ShopPanel* shop) {
    std::vector<std::string> out;
    engine::Transform* grid = Grid(shop)->parent.get();
    for (int i = 0; i < grid->childCount(); ++i) {
      engine::GameObject* child = grid->GetChild(i)->gameObject();
      if (!child->activeSelf()) continue;
      const ShopItem* item = child->GetComponent<ShopItem>();
      out.push_back(item->itemReward->text() + " " + item->itemPrice->text());
    }
    return out;
  }
};

// Every opening shows exactly the asset's offers, with their icons at their own size; the
// offers of the opening before are gone.
TEST_F(ShopPanelTest, GridShowsTheOffersOncePerOpening) {
  const std::vector<std::string> offers = {"100 Coins $0.99",   "550 Coins $4.99",  "1200 Coins $9.99",
                                           "10 Diamonds $1.99", "60 Diamonds $9.99", "No Ads $2.99"};
  ShopPanel* shop = Open();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(Offers(shop), offers);
  const ShopItem* first = Grid(shop)->parent->GetChild(0)->gameObject()->GetComponent<ShopItem>();
  ASSERT_TRUE(first->iconImg->sprite);
  EXPECT_EQ(first->iconImg->rectTransform()->rect().width, static_cast<float>(first->iconImg->sprite->texture->width()));
  for (int i = 0; i < 2; ++i) {
    menu->ShowMainMenu();
    Open();
    EXPECT_EQ(Offers(shop), offers);
  }
  Step();
  EXPECT_EQ(Grid(shop)->parent->childCount(), static_cast<int>(offers.size()));
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

// Without its asset or its template the grid stays empty with one error; an empty list is an
// empty grid and no error.
TEST_F(ShopPanelTest, MissingReferencesAndAnEmptyList) {
  ShopPanel* shop = Open();
  ShopGridDetails* grid = Grid(shop);
  auto asset = grid->shopScriptable;
  grid->shopScriptable = nullptr;
  log->Clear();
  grid->PopulateShopGrid();
  EXPECT_TRUE(log->Has(engine::LogType::Error, "Missing references in ShopGridDetails"));
  EXPECT_EQ(Offers(shop), std::vector<std::string>{});

  grid->shopScriptable = std::make_shared<ShopScriptable>();
  log->Clear();
  grid->PopulateShopGrid();
  EXPECT_EQ(Offers(shop), std::vector<std::string>{});
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
  grid->shopScriptable = asset;
}

// The side panels slide in from where they woke, once however often the shop is opened, and
// slide back when it closes, also while hidden. The stadium is blurred while the shop is open.
TEST_F(ShopPanelTest, SidePanelsSlideInOnceAndBack) {
  ShopPanel* shop = Open();
  engine::RectTransform* left = shop->leftSidePanel.get();
  engine::RectTransform* right = shop->rightSidePanel.get();
  const float leftStart = -1400.f, rightStart = 1400.f;
  EXPECT_TRUE(dof->active);
  RunSeconds(0.25);
  const float halfway = left->anchoredPosition().x;
  EXPECT_GT(halfway, leftStart);
  EXPECT_LT(halfway, -shop->centerOffset);
  // Opened again mid-slide: the slide runs on, it does not start over.
  shop->OpenShop();
  EXPECT_FLOAT_EQ(left->anchoredPosition().x, halfway);
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(left->anchoredPosition().x, -shop->centerOffset);
  EXPECT_FLOAT_EQ(right->anchoredPosition().x, shop->centerOffset);

  menu->ShowMainMenu();
  EXPECT_FALSE(dof->active);
  EXPECT_FALSE(shop->isOpen());
  RunSeconds(0.6);
  EXPECT_FLOAT_EQ(left->anchoredPosition().x, leftStart);
  EXPECT_FLOAT_EQ(right->anchoredPosition().x, rightStart);
}

// Pressing an offer only says so in the log: no coins move and nothing is written.
TEST_F(ShopPanelTest, PressingAnOfferBuysNothing) {
  ShopPanel* shop = Open();
  RunSeconds(0.6);
  const std::string before = SavedText();
  const int coins = record->totalCoins;
  const ShopItem* item = Grid(shop)->parent->GetChild(1)->gameObject()->GetComponent<ShopItem>();
  log->Clear();
  ASSERT_TRUE(Press(item->shopBtn.get())) << PressFailure();
  EXPECT_EQ(log->Count("Shop Button Clicked"), 1);
  Step(2);
  EXPECT_EQ(SavedText(), before);
  EXPECT_EQ(record->totalCoins, coins);
}

// A broken offers asset leaves out what it cannot read, says why, and keeps the rest.
TEST_F(ShopPanelTest, BadOffersAreLeftOutWithAWarning) {
  const auto asset = ShopScriptable::FromJson(engine::Json::parse(R"({"shopItem": [
      {"itemReward": "100 Coins", "itemPrice": "$0.99", "iconImg": "Icons/Coin"},
      {"itemReward": "No price"},
      7,
      {"itemReward": "5 Coins", "itemPrice": "$0.10", "iconImg": "Icons/NoSuchIcon"}]})"));
  ASSERT_EQ(asset->shopItem.size(), 2u);
  EXPECT_TRUE(asset->shopItem[0].iconImg);
  EXPECT_EQ(asset->shopItem[1].itemReward, "5 Coins");
  EXPECT_FALSE(asset->shopItem[1].iconImg);
  EXPECT_EQ(log->Count(engine::LogType::Warning), 3);
  EXPECT_TRUE(ShopScriptable::FromJson(engine::Json::parse(R"({"shopItem": "all"})"))->shopItem.empty());
}

}  // namespace

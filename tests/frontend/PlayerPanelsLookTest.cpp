#include <string>

#include "content/Content.h"
#include "content/Match.h"
#include "content/art/Palette.h"
#include "data/GameDataAccessor.h"
#include "data/PlayerProfileManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "frontend/GlobalUIManager.h"
#include "frontend/NameChangerPanel.h"
#include "frontend/ProfilePanel.h"
#include "frontend/SettingPanel.h"
#include "frontend/ShopGridDetails.h"
#include "frontend/ShopItem.h"
#include "frontend/ShopPanel.h"
#include "tests/support/RenderTest.h"

namespace {

using testing_support::ColorDistance;
namespace pal = content::palette;

// The real menu over the stadium, each of the four panels drawn as a player sees it. The
// pictures are written to the build folder's "screenshots" for a person to look at.
class PlayerPanelsLookTest : public testing_support::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Only the pictures taken are drawn, which keeps the software renderer quick.
    renderer->SetDrawOnlyForScreenshots(true);
    engine::SceneManager::LoadSceneNow(content::kStartupScene);
    Step();
    GameDataAccessor::gameData->isFirstTime = false;
    GameDataAccessor::gameData->totalCoins = 1250;
    GameDataAccessor::gameData->totalDiamonds = 42;
    GameDataAccessor::gameData->musicVolume = 0.8f;
    GameDataAccessor::gameData->sfxVolume = 0.6f;
    PlayerProfileManager::Instance()->CurrentPlayer()->PlayerName = "Jos\xC3\xA9";
    engine::SceneManager::LoadSceneNow(content::kUIScene);
    // The backdrop and its stadium arrive over the first second.
    RunSeconds(1.2, 0.05);
    menu = GlobalUIManager::Instance();
    ASSERT_NE(menu, nullptr);
  }
  template <class T>
  T* Show(PanelType type) {
    menu->SwitchPanel(type, true);
    // The panel's popup or side panels have moved in.
    RunSeconds(0.6, 0.05);
    return menu->Panel(type)->GetComponent<T>();
  }
  // How many pixels inside an element's rectangle lie near a colour.
  int Count(const engine::Texture2D& shot, engine::Component* element, const engine::Color& colour, int tolerance = 40) {
    engine::Run::Get<engine::UISystem>().ResolveLayout();
    const engine::Rect r = engine::RectTransform::Of(element->gameObject())->ScreenRect();
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (ColorDistance(shot.GetPixel(x, y), colour) <= tolerance) ++n;
    return n;
  }
  GlobalUIManager* menu = nullptr;
};

TEST_F(PlayerPanelsLookTest, SettingsPanel) {
  auto* panel = Show<SettingPanel>(PanelType::Settings);
  panel->QualitySetting(2);
  auto shot = Capture("settings_panel");
  ASSERT_NE(shot, nullptr);
  // The volume bars are filled to the saved volume, and the chosen quality button is lit.
  EXPECT_FLOAT_EQ(panel->musicSlider->value(), 0.8f);
  EXPECT_GT(Count(*shot, panel->musicSlider->fillRect.get(), pal::Accent), 200);
  EXPECT_GT(Count(*shot, panel->highBtn.get(), panel->selectedColor.BGColor), 1000);
  EXPECT_EQ(Count(*shot, panel->lowBtn.get(), panel->selectedColor.BGColor), 0);
}

TEST_F(PlayerPanelsLookTest, ProfileStatsTable) {
  PlayerProfileManager::Instance()->UpdatePlayerStats(true, 754.f, 100, 3.5f);
  auto* panel = Show<ProfilePanel>(PanelType::Profile);
  auto shot = Capture("profile_stats_table");
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(panel->rows().size(), 8u);
  EXPECT_GT(Count(*shot, panel->playerName.get(), pal::Accent, 60), 200);
  // The table stands clear of Close.
  const engine::Rect last = engine::RectTransform::Of(panel->rows().back()->gameObject())->ScreenRect();
  const engine::Rect close = engine::RectTransform::Of(panel->closeBtn->gameObject())->ScreenRect();
  EXPECT_GT(last.y, close.y + close.height);
  // Every row's heading and value are drawn.
  for (const auto& row : panel->rows()) {
    EXPECT_GT(Count(*shot, row->headingTxt.get(), pal::TextLight, 60), 30) << row->headingTxt->text();
    EXPECT_GT(Count(*shot, row->valueTxt.get(), pal::Accent, 60), 30) << row->headingTxt->text();
  }
}

TEST_F(PlayerPanelsLookTest, NameEntryWithAnAccentedName) {
  auto* panel = Show<NameChangerPanel>(PanelType::NameChanger);
  engine::Input::scripted().Type("Jos\xC3\xA9 N\xC3\xBA\xC3\xB1""ez");
  Step(2);
  ASSERT_EQ(panel->playerName->text(), "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1""ez");
  auto shot = Capture("name_entry_accented");
  ASSERT_NE(shot, nullptr);
  // Dark letters on the light field; the hint is gone.
  EXPECT_GT(Count(*shot, panel->playerName->textComponent.get(), pal::TextDark, 60), 300);
  EXPECT_FALSE(panel->playerName->placeholder->enabled());
}

TEST_F(PlayerPanelsLookTest, ShopGrid) {
  Show<ShopPanel>(PanelType::Shop);
  auto* grid = menu->Panel(PanelType::Shop)->GetComponentInChildren<ShopGridDetails>();
  auto shot = Capture("shop_grid");
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(grid->parent->childCount(), 6);
  // Each offer shows its icon and its price on a green button.
  for (int i = 0; i < grid->parent->childCount(); ++i) {
    auto* item = grid->parent->GetChild(i)->gameObject()->GetComponent<ShopItem>();
    const engine::Rect icon = engine::RectTransform::Of(item->iconImg->gameObject())->ScreenRect();
    const engine::Color face = shot->GetPixel(static_cast<int>(icon.x) - 4, static_cast<int>(icon.y + icon.height / 2));
    const int iconPixels = static_cast<int>(icon.width * icon.height);
    EXPECT_GT(iconPixels - Count(*shot, item->iconImg.get(), face, 30), iconPixels / 5) << item->itemReward->text();
    EXPECT_GT(Count(*shot, item->itemPrice.get(), pal::TextLight, 60), 20) << item->itemReward->text();
  }
}

}  // namespace

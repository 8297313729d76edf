#include <gtest/gtest.h>

#include "content/CharacterPanel.h"
#include "content/Content.h"
#include "content/ui/UiKit.h"
#include "data/GameDataAccessor.h"
#include "content/art/ArtKit.h"
#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/RectTransform.h"
#include "frontend/CardInfo.h"
#include "frontend/CharacterPanel.h"
#include "frontend/CustomScrollView.h"
#include "tests/support/RenderTest.h"

using namespace engine;
using testing_support::RenderTest;

namespace {

class CharacterPanelRenderTest : public RenderTest {
 protected:
  // The character panel on a canvas of its own, open on the saved character. (The whole menu
  // over its stadium takes far too long to draw in software for a test.)
  CharacterPanel* OpenPanel(int saved) {
    SceneManager::LoadSceneNow(content::kStartupScene);
    GameDataAccessor::gameData->lastCharacterSelected = saved;
    SceneManager::CreateScene("Menu");
    GameObject* canvas = content::uikit::CanvasRoot("MenuCanvas");
    GameObject* go = Instantiate(Resources::Load<Template>(content::kCharacterPanelTemplate), canvas->transform());
    go->SetActive(true);
    return go->GetComponent<CharacterPanel>();
  }
};

// Pixels inside an element's screen rectangle that differ between two pictures.
int Changed(const Texture2D& a, const Texture2D& b, const RectTransform& where) {
  const Rect r = where.ScreenRect();
  int n = 0;
  for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; ++y)
    for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.width) - 2; ++x)
      if (testing_support::ColorDistance(a.GetPixel(x, y), b.GetPixel(x, y)) > 30) ++n;
  return n;
}

TEST_F(CharacterPanelRenderTest, CardsShowTheirOwnCharacterLive) {
  CharacterPanel* panel = OpenPanel(2);
  ASSERT_NE(panel, nullptr);
  RunSeconds(1.0);
  CustomScrollView* view = panel->scrollView.get();
  ASSERT_EQ(view->cards.size(), 5u);
  auto card = [&](int i) { return view->cards[static_cast<size_t>(i)].get(); };
  auto all = Capture("character_panel");
  ASSERT_NE(all, nullptr);

  // Every other model hidden: the centred card's picture does not change, as it sees only its own.
  for (int i : {0, 1, 3, 4}) card(i)->playerChar->SetActive(false);
  auto alone = Capture("character_panel_centre_alone");
  RectTransform* centre = card(2)->characterImage->rectTransform();
  EXPECT_EQ(Changed(*all, *alone, *centre), 0);
  // The neighbours' pictures lose their characters.
  EXPECT_GT(Changed(*all, *alone, *card(1)->characterImage->rectTransform()), 500);
  EXPECT_GT(Changed(*all, *alone, *card(3)->characterImage->rectTransform()), 500);

  // Its own model hidden, the centred picture loses a figure's worth of pixels.
  card(2)->playerChar->SetActive(false);
  auto none = Capture("character_panel_no_models");
  const Rect r = centre->ScreenRect();
  EXPECT_GT(Changed(*alone, *none, *centre), static_cast<int>(r.width * r.height * 0.05f));
}

// A card's model stands at the origin, where the menu's court is: it must not darken the court.
TEST_F(CharacterPanelRenderTest, AModelOnlyACardSeesThrowsNoShadowIntoTheScene) {
  SceneManager::CreateScene("Court");
  QualitySettings::SetQualityLevel(static_cast<int>(QualitySettings::levels().size()) - 1);
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>();
  sun->transform()->set_rotation(math::Euler(60.f, 30.f, 0.f));
  content::art::MeshObject("Court", nullptr, Mesh::Plane(Vector2(20.f)), {content::art::Solid(colors::White, "CourtTest")});
  const int preview = LayerMask::NameToLayer("Character_1");
  GameObject* model = content::art::MeshObject("Model", nullptr, Mesh::Box(Vector3(1.f, 3.f, 1.f)),
                                               {content::art::Solid(colors::Red, "ModelTest")}, preview);
  model->transform()->set_position(Vector3(0.f, 1.5f, 0.f));
  GameObject* eye = GameObject::Create("Main Camera");
  auto* camera = eye->AddComponent<Camera>();
  camera->cullingMask = ~content::layers::CharacterPreviewMask;
  eye->transform()->set_position(Vector3(0.f, 8.f, -10.f));
  eye->transform()->LookAt(Vector3(0.f));
  Step(2);
  auto with = Capture("no_card_shadow_with_model");
  model->SetActive(false);
  auto without = Capture("no_card_shadow_without_model");
  ASSERT_NE(with, nullptr);
  ASSERT_NE(without, nullptr);
  int changed = 0;
  for (int y = 0; y < with->height(); ++y)
    for (int x = 0; x < with->width(); ++x)
      if (testing_support::ColorDistance(with->GetPixel(x, y), without->GetPixel(x, y)) > 30) ++changed;
  EXPECT_EQ(changed, 0);
}

}  // namespace

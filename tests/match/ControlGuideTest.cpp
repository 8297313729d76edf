/*
 * Checks the controls guide from its asset to its closing: JSON becomes a list of details, the
 * panel makes a row from each, and Continue shrinks the popup and switches the panel off. The rows
 * can be read after the first Step, so another asset has to be put in before it, which MakeGuide
 * does.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"
#include "match/ControlGuidePanel.h"
#include "match/ControlGuideRow.h"
#include "tests/match/MatchUiFixture.h"

namespace {

class ControlGuideTest : public MatchUiFixture {
 protected:
  // Without an asset the panel keeps the one its template gave it. Returns null if the template
  // yields no object or no panel.
  ControlGuidePanel* MakeGuide(std::shared_ptr<ControlGuideScriptable> asset = nullptr) {
    engine::SceneManager::CreateScene("GamePlay");
    engine::GameObject* go = Make(content::templates::kControlGuide);
    auto* panel = go ? go->GetComponent<ControlGuidePanel>() : nullptr;
    if (panel && asset) panel->controlGuideScriptable = std::move(asset);
    return panel;
  }
  std::vector<std::pair<std::string, std::string>> Rows(ControlGuidePanel* p) {
    std::vector<std::pair<std::string, std::string>> out;
    engine::Transform* parent = p->controlGuideRowParent.get();
    // Children without a row component are passed over, so the result holds rows only, in child
    // order.
    for (int i = 0; i < parent->childCount(); ++i)
      if (auto* r = parent->GetChild(i)->GetComponent<ControlGuideRow>()) out.emplace_back(r->headingTxt->text(), r->keysTxt->text());
    return out;
  }
};

TEST_F(ControlGuideTest, RowsFollowTheAssetInOrder) {
  ControlGuidePanel* p = MakeGuide();
  ASSERT_NE(p, nullptr);
  Step();
  const auto rows = Rows(p);
  ASSERT_EQ(rows.size(), p->controlGuideScriptable->keyboardDetails.size());
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"Serve", "Space"}));
  EXPECT_EQ(rows[2], (std::pair<std::string, std::string>{"Top spin", "J"}));
}

// Continue shrinks the popup to 0 in 0.5 s, then switches the panel off; a second press while it
// shrinks does nothing.
TEST_F(ControlGuideTest, ContinueShrinksOnceAndCloses) {
  ControlGuidePanel* p = MakeGuide(std::make_shared<ControlGuideScriptable>());
  Step();
  EXPECT_TRUE(Rows(p).empty());
  auto& ui = engine::Run::Get<engine::UISystem>();
  ASSERT_TRUE(ui.Press(p->continueButton.get())) << ui.lastPressFailure();
  // The UI refuses the second press, so the handler is also called directly to show that it
  // ignores a repeat by itself.
  EXPECT_FALSE(ui.Press(p->continueButton.get()));
  p->ContineBtnReference();
  // These steps end near the middle of the shrink, hence the wide range; the 18 that follow carry
  // it past its end.
  Step(16);
  const float half = p->popUpUI->localScale().x;
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.7f);
  Step(18);
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(p->popUpUI->localScale().x, 0.f);
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

TEST_F(ControlGuideTest, BadAssetRowsAreSkipped) {
  const auto json = engine::Json::parse(R"({"keyboardDetails": [{"headingTxt": "Serve", "keyTxt": "Space"},
      {"headingTxt": 3}, "nonsense", {"headingTxt": "Lob", "keyTxt": "L"}]})");
  auto asset = ControlGuideScriptable::FromJson(json);
  // Two of the four entries are unusable and cost one warning each. The good ones close up, so
  // "Lob" moves to index 1.
  ASSERT_EQ(asset->keyboardDetails.size(), 2u);
  EXPECT_EQ(asset->keyboardDetails[1].keyTxt, "L");
  EXPECT_EQ(log->Count(engine::LogType::Warning), 2);
  // A root that is an array and not an object gives an empty list.
  EXPECT_TRUE(ControlGuideScriptable::FromJson(engine::Json::array())->keyboardDetails.empty());
}

}  // namespace

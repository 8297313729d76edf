#include <gtest/gtest.h>

#include "data/PlayerProfileManager.h"
#include "engine/ui/RectTransform.h"
#include "match/GamePlayTopBar.h"
#include "match/RuleManager.h"
#include "match/ScoreScreenPanel.h"
#include "match/UIManager.h"
#include "tests/match/MatchUiFixture.h"

namespace {

class TopBarTest : public MatchUiFixture {
 protected:
  void MakeCanvas() {
    engine::SceneManager::CreateScene("GamePlay");
    ASSERT_NE(Make(content::templates::kMatchCanvas), nullptr);
    bar = UIManager::Instance()->gamePlayTopBar.get();
    score = UIManager::Instance()->scoreScreen.get();
  }
  GamePlayTopBar* bar = nullptr;
  ScoreScreenPanel* score = nullptr;
};

// The centre shows who serves: the opponent's drawn name when it serves, else the profile's.
TEST_F(TopBarTest, ServerAndNamesTable) {
  struct Case {
    PlayerType server;
    std::optional<std::string> savedName;
    std::string aiName;
    std::string serviceText, playerName;
  };
  const Case cases[] = {
      {PlayerType::Player, "Alex", "Riley", "Alex", "Alex"},
      {PlayerType::AI, "Alex", "Riley", "Riley", "Alex"},
      {PlayerType::Player, std::nullopt, "Riley", "Player", "Player"},
      {PlayerType::AI, "Alex", "", "", "Alex"},
  };
  MakeCanvas();
  for (const Case& c : cases) {
    vars->currentServer = c.server;
    vars->aiNameSelected = c.aiName;
    GameDataAccessor::gameData->playerSelectedName = c.savedName;
    // A new point: the bar is enabled again.
    bar->gameObject()->SetActive(false);
    bar->gameObject()->SetActive(true);
    EXPECT_EQ(bar->serviceTxt->text(), c.serviceText);
    EXPECT_EQ(bar->playerData.playerName->text(), c.playerName);
    EXPECT_EQ(bar->aiData.playerName->text(), c.aiName);
  }
  // The name is the current profile's: a rename shows before the record is saved.
  GameDataAccessor::gameData->playerSelectedName = "Alex";
  PlayerProfileManager* profiles = PlayerProfileManager::Instance();
  profiles->LoadInitialProfile();
  profiles->UpdatePlayerName(std::string("Robin"));
  vars->currentServer = PlayerType::Player;
  bar->gameObject()->SetActive(false);
  bar->gameObject()->SetActive(true);
  EXPECT_EQ(bar->serviceTxt->text(), "Robin");
  EXPECT_EQ(bar->playerData.playerName->text(), "Robin");
}

TEST_F(TopBarTest, ScoresAvatarsAndCallbacks) {
  vars->playerScore = 3;
  vars->aiScore = 2;
  vars->aiSelectedNum = 5;
  GameDataAccessor::gameData->lastCharacterSelected = 1;
  MakeCanvas();
  Step();
  EXPECT_EQ(bar->playerTxt->text(), "3");
  EXPECT_EQ(bar->aiTextMesh->text(), "2");
  ASSERT_TRUE(bar->avatarSprites);
  EXPECT_EQ(bar->playerData.playerImg->sprite, bar->avatarSprites->At(1));
  EXPECT_EQ(bar->aiData.playerImg->sprite, bar->avatarSprites->At(5));
  RuleManager::OnPlayerScoreUpdated.Invoke("4");
  EXPECT_EQ(bar->playerTxt->text(), "4");
  // A disabled bar no longer listens.
  bar->gameObject()->SetActive(false);
  RuleManager::OnAIScoreUpdated.Invoke("9");
  EXPECT_EQ(bar->aiTextMesh->text(), "2");
  // An avatar index the list does not cover shows no picture rather than failing.
  vars->aiSelectedNum = 99;
  bar->SetSpriteAvatar(nullptr, bar->aiData.playerImg.get());
  EXPECT_EQ(bar->aiData.playerImg->sprite, nullptr);
}

// The score screen shows the score after the point, pops both numbers when shown, and pops
// again when a callback arrives while it is up.
TEST_F(TopBarTest, ScoreScreenShowsAndPopsTheScore) {
  MakeCanvas();
  Step();
  vars->playerScore = 4;  // the player's serve at 3-2 was won
  vars->aiScore = 2;
  RuleManager::OnPlayerScoreUpdated.Invoke("4");  // raised before the panel shows
  score->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(score->playerTxt->text(), "4");
  EXPECT_EQ(score->aiTextMesh->text(), "2");
  EXPECT_EQ(score->playerAvatar->sprite, bar->avatarSprites->At(0));
  engine::Transform* t = score->playerTxt->transform();
  Step(12);  // 0.19 s: near the top of the pop
  EXPECT_GT(t->localScale().x, 1.15f);
  EXPECT_LE(t->localScale().x, 1.2f);
  Step(16);  // past 0.4 s: back to 1
  EXPECT_FLOAT_EQ(t->localScale().x, 1.f);
  RuleManager::OnAIScoreUpdated.Invoke("3");
  EXPECT_EQ(score->aiTextMesh->text(), "3");
  Step(6);
  EXPECT_GT(score->aiTextMesh->transform()->localScale().x, 1.f);
  EXPECT_FLOAT_EQ(t->localScale().x, 1.f);
}

// The card's first frame already shows the new score (it showed the last point's for a frame),
// and any score sits evenly round the dash: each number against it, none past its own box.
TEST_F(TopBarTest, TheScoreCardIsRightFromItsFirstFrameAndEvenAroundTheDash) {
  MakeCanvas();
  Step();
  vars->playerScore = 0;
  vars->aiScore = 6;
  score->gameObject()->SetActive(true);
  EXPECT_EQ(score->playerTxt->text(), "0") << "before the card's first update";
  EXPECT_EQ(score->aiTextMesh->text(), "6");
  engine::Text* dash = score->transform()->Find("Card/Dash/Text")->gameObject()->GetComponent<engine::Text>();
  ASSERT_NE(dash, nullptr);
  // The drawn extent of a text on the screen, from its box, alignment and width.
  auto extent = [](engine::Text* t) {
    auto* rt = engine::RectTransform::Of(t->gameObject());
    const engine::Rect r = rt->ScreenRect();
    const float w = t->preferredWidth() * rt->ScreenScale();
    EXPECT_LE(w, r.width + 0.5f) << t->text() << " runs past its box";
    if (t->alignment == engine::TextAnchor::MiddleRight) return std::pair{r.x + r.width - w, r.x + r.width};
    if (t->alignment == engine::TextAnchor::MiddleLeft) return std::pair{r.x, r.x + w};
    return std::pair{r.x + (r.width - w) * 0.5f, r.x + (r.width + w) * 0.5f};
  };
  for (auto [p, a] : {std::pair{"0", "11"}, std::pair{"4", "2"}, std::pair{"11", "10"}}) {
    score->UpdatePlayerScore(p);
    score->UpdateAIScore(a);
    Step(30);  // the pops are over
    const auto left = extent(score->playerTxt.get()), mid = extent(dash), right = extent(score->aiTextMesh.get());
    const float gapLeft = mid.first - left.second, gapRight = right.first - mid.second;
    EXPECT_GT(gapLeft, 5.f) << p << " - " << a;
    EXPECT_NEAR(gapLeft, gapRight, 2.f) << p << " - " << a;
  }
}

// A name is plain text: markup stays as typed and a long one is cut to the space it has.
TEST_F(TopBarTest, LongOrOddNamesStayPlainAndFit) {
  GameDataAccessor::gameData->playerSelectedName = "<color=red>Maximiliana-Theodora</color>\x07";
  MakeCanvas();
  engine::Text* name = bar->playerData.playerName.get();
  EXPECT_EQ(name->text(), *GameDataAccessor::gameData->playerSelectedName);
  const engine::Rect r = engine::RectTransform::Of(name->gameObject())->ScreenRect();
  const auto lines = name->LayoutLines(name->fontSize * engine::RectTransform::Of(name->gameObject())->ScreenScale(), r.width);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("<col", 0), 0u) << lines[0];
  EXPECT_EQ(lines[0].find('\x07'), std::string::npos);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "\xE2\x80\xA6");
}

}  // namespace

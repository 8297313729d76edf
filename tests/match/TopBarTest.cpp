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

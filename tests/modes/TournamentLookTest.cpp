#include <string>

#include "content/Content.h"
#include "content/Match.h"
#include "data/GameDataAccessor.h"
#include "data/RuntimeVariables.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "frontend/GlobalUIManager.h"
#include "modes/TournamentSystem.h"
#include "tests/support/RenderTest.h"

using namespace engine;

namespace {

// The ladder as a player sees it in each round and as champion (pictures in the build folder's
// "screenshots"): the player's own row stands out in green among white names.
class TournamentLookTest : public testing_support::RenderTest {
 protected:
  TournamentSystem& Ladder() {
    return *GlobalUIManager::Instance()->Panel(PanelType::TournmentSelection)->GetComponent<TournamentSystem>();
  }
  // Green text pixels on the row: the player's name.
  int GreenPixels(const Texture2D& shot, const RowData& row) {
    const Rect r = RectTransform::Of(row.playerName->gameObject())->ScreenRect();
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const Color c = shot.GetPixel(x, y);
        n += c.g > 0.6f && c.r < 0.4f && c.b < 0.4f;
      }
    return n;
  }
  // What a won match leaves behind (its own path is tested without pictures), then the menu.
  void WinRound() {
    RuntimeVariables* vars = RuntimeVariables::Instance();
    vars->tourn_Round += 1;
    vars->t_playerMatchWin = true;
    SceneManager::LoadSceneNow(content::kUIScene);
    RunSeconds(1.2);
  }
};

TEST_F(TournamentLookTest, TheLadderInEachRoundAndTheChampion) {
  SceneManager::LoadSceneNow(content::kStartupScene);
  GameDataAccessor::gameData->isFirstTime = false;
  GameDataAccessor::gameData->playerSelectedName = "Ann";
  SceneManager::LoadSceneNow(content::kUIScene);
  RunSeconds(1.2);
  GlobalUIManager::Instance()->ModeSelectionPanel();
  RunSeconds(2.1);
  ASSERT_TRUE(Run::Get<UISystem>().Press("MenuCanvas/Panels/ModeSelection/TournamentButton"));
  RunSeconds(0.5);
  struct Shot {
    const char* name;
    int from, to;
  };
  const Shot shots[] = {{"LadderRound1", 0, 8}, {"LadderRound2", 8, 12}, {"LadderRound3", 12, 14}, {"LadderChampion", 14, 15}};
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(shots[round].name);
    if (round > 0) WinRound();
    if (round == 3) RunSeconds(1.0);  // the pulse and the confetti
    auto shot = Capture(shots[round].name);
    ASSERT_NE(shot, nullptr);
    TournamentSystem& t = Ladder();
    int greenRows = 0;
    for (int i = shots[round].from; i < shots[round].to; ++i) greenRows += GreenPixels(*shot, *t.rowData[i]) > 20;
    EXPECT_EQ(greenRows, 1);
  }
  EXPECT_TRUE(Ladder().isChampion());
}

}  // namespace

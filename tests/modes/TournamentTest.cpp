#include <set>
#include <string>
#include <vector>

#include "match/HudUI.h"
#include "match/WinPanel.h"
#include "modes/ChampionPulse.h"
#include "modes/TournamentSystem.h"
#include "tests/frontend/MenuFixture.h"

using namespace engine;
using testing_support::MenuTest;

namespace {

const Color kGreen{0, 1, 0, 1};
const Color kWhite{1, 1, 1, 1};

class TournamentTest : public MenuTest {
 protected:
  // A returning player named name, in the menu after its first second.
  void Open(const std::string& name = "Ann") {
    OpenMenu();
    GameDataAccessor::gameData->playerSelectedName = name;
    RunSeconds(1.1);
  }
  TournamentSystem& StartTournament() {
    ui().ModeSelectionPanel();
    RunSeconds(2.1);
    Press("MenuCanvas/Panels/ModeSelection/TournamentButton");
    Step(2);
    return Ladder();
  }
  TournamentSystem& Ladder() { return *ui().Panel(PanelType::TournmentSelection)->GetComponent<TournamentSystem>(); }
  std::vector<std::string> Names(const TournamentSystem& t, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i) out.push_back(t.rowData[i]->playerName->text());
    return out;
  }
  int GreenRows(const TournamentSystem& t, int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i) n += t.rowData[i]->playerName->color == kGreen;
    return n;
  }
  // A won (or lost) tournament match, as the result panel's Continue ends it, back in the menu.
  void FinishMatch(bool won) {
    Press("MenuCanvas/Panels/Tournament/PlayButton");
    Step(3);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
    auto* panel = GameObject::Create("Result")->AddComponent<WinPanel>();
    panel->winType = won ? WinPanel::WinType::WinPanel : WinPanel::WinType::LosePanel;
    panel->ContinueBtnReference();
    Step(3);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "UIScene");
  }
};

TEST_F(TournamentTest, ANewLadderPairsTheEntrantsAndThePlayerInTheFirstRows) {
  Open();
  vars().tourn_Round = 2;  // left from an earlier tournament
  TournamentSystem& t = StartTournament();
  ASSERT_EQ(t.rowData.size(), 15u);
  ASSERT_EQ(vars().currentRoundMatchesInfo.size(), 4u);
  const std::vector<std::string> first = Names(t, 0, 8);
  const std::set<std::string> distinct(first.begin(), first.end());
  EXPECT_EQ(distinct.size(), 8u);
  EXPECT_TRUE(distinct.count("Ann"));
  EXPECT_EQ(GreenRows(t, 0, 15), 1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(t.rowData[i]->playerName->color == kGreen, first[i] == "Ann") << i;
    EXPECT_NE(t.rowData[i]->avatarImg->sprite, nullptr) << i;
  }
  for (const std::string& later : Names(t, 8, 15)) EXPECT_EQ(later, "");
  EXPECT_EQ(ui().currentPanel, PanelType::TournmentSelection);
  EXPECT_TRUE(BackButtonShown());
}

TEST_F(TournamentTest, EachWonMatchMovesTheLadderOnOnceAndTheThirdCrownsThePlayer) {
  Open();
  TournamentSystem* t = &StartTournament();
  const auto pairs = vars().currentRoundMatchesInfo;
  FinishMatch(true);
  // The menu opens on the ladder, a round on: two semi-final pairings in rows 8 to 11.
  ASSERT_EQ(ui().currentPanel, PanelType::TournmentSelection);
  t = &Ladder();
  ASSERT_EQ(vars().currentRoundMatchesInfo.size(), 2u);
  const std::vector<std::string> semis = Names(*t, 8, 12);
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    if (pairs[p].HasPlayer())
      EXPECT_EQ(semis[p], "Ann");
    else
      EXPECT_TRUE(semis[p] == pairs[p].player1Name || semis[p] == pairs[p].player2Name) << semis[p];
  }
  EXPECT_EQ(GreenRows(*t, 8, 12), 1);
  // Shown again for the same round (a visit to the shop and Back does not clear the round here),
  // it redraws the ladder without new coin tosses.
  const size_t pairings = vars().allMatchesInfo.size();
  ui().ShowShopPanel();
  ui().ShowPanel(PanelType::TournmentSelection, true);
  EXPECT_EQ(vars().allMatchesInfo.size(), pairings);
  EXPECT_EQ(Names(*t, 8, 12), semis);

  FinishMatch(true);
  t = &Ladder();
  ASSERT_EQ(vars().currentRoundMatchesInfo.size(), 1u);
  EXPECT_EQ(GreenRows(*t, 12, 14), 1);
  EXPECT_FALSE(t->isChampion());
  FinishMatch(true);
  t = &Ladder();
  EXPECT_TRUE(t->isChampion());
  EXPECT_EQ(t->rowData[14]->playerName->text(), "Ann");
  EXPECT_EQ(t->rowData[14]->playerName->color, kGreen);
  EXPECT_TRUE(vars().currentRoundMatchesInfo.empty());
  EXPECT_EQ(vars().allMatchesInfo.size(), 7u);
  // The champion's row pulses half a second after the panel opened, the confetti a second later.
  Ref<Behaviour> pulse = t->tor_animator;
  Ref<GameObject> confetti = t->confettiParticles;
  RunSeconds(0.45);
  EXPECT_FALSE(pulse->enabled());
  RunSeconds(0.1);
  EXPECT_TRUE(pulse->enabled());
  EXPECT_FALSE(confetti->activeSelf());
  RunSeconds(1.0);
  EXPECT_TRUE(confetti->activeSelf());
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

TEST_F(TournamentTest, ALostMatchOrAQuitEndsTheTournament) {
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "lost");
    FreshRun();
    Open();
    StartTournament();
    FinishMatch(true);
    ASSERT_EQ(vars().tourn_Round, 1);
    if (quit) {
      Press("MenuCanvas/Panels/Tournament/PlayButton");
      Step(3);
      HudUI hud;
      hud.QuitBtnReference();
      Step(3);
    } else {
      FinishMatch(false);
    }
    EXPECT_FALSE(vars().isTournament);
    EXPECT_EQ(vars().tourn_Round, 0);
    EXPECT_FALSE(vars().t_playerMatchWin);
    // The menu opens at home, and the next tournament starts afresh.
    EXPECT_EQ(ui().currentPanel, PanelType::MainMenu);
    StartTournament();
    EXPECT_EQ(vars().allMatchesInfo.size(), 4u);
  }
}

// An entrant that carries the player's own name is still an entrant: one green row, and only the
// player's own pairing passes without a toss.
TEST_F(TournamentTest, AnEntrantWithThePlayersNameIsNotThePlayer) {
  Open("Ace Rivera");
  TournamentSystem& t = StartTournament();
  int named = 0;
  for (const std::string& n : Names(t, 0, 8)) named += n == "Ace Rivera";
  EXPECT_EQ(named, 2);
  EXPECT_EQ(GreenRows(t, 0, 8), 1);
  int players = 0;
  for (const auto& m : vars().currentRoundMatchesInfo) players += m.player1IsPlayer + m.player2IsPlayer;
  EXPECT_EQ(players, 1);
  FinishMatch(true);
  EXPECT_EQ(GreenRows(Ladder(), 8, 12), 1);
}

TEST_F(TournamentTest, PlayStartsThePlayersMatchAgainstThePairedEntrant) {
  Open();
  StartTournament();
  std::string opponent;
  for (const auto& m : vars().currentRoundMatchesInfo)
    if (m.HasPlayer()) opponent = m.player1IsPlayer ? m.player2Name : m.player1Name;
  Press("MenuCanvas/Panels/Tournament/PlayButton");
  Step(3);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
  int envs = 0;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) envs += SceneManager::GetSceneAt(i)->name() == "Env";
  EXPECT_EQ(envs, 1);
  EXPECT_EQ(vars().aiNameSelected, opponent);
}

}  // namespace

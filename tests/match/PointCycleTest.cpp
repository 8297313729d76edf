#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "match/HudUI.h"
#include "match/ScoreScreenPanel.h"
#include "match/WinPanel.h"
#include "players/PlayerInput.h"
#include "rally/StateMachine.h"
#include "tests/match/MatchFixture.h"

using match_testing::MatchFixture;

namespace {

// What the point shows at one moment after the rally's end.
struct Seen {
  std::string camera;
  bool scoreScreen = false;
  bool sidePanel = false;
  bool winPanel = false;
  bool losePanel = false;
  bool reloaded = false;
  bool inputOn = false;
  int playerScore = 0, aiScore = 0;
  // What the live camera tracks, and whether the picture shows the player.
  std::string target;
  bool playerInView = false;
  bool pauseButton = false;
  // The effects heard since the rally's end.
  std::vector<std::string> sounds;
  // The player's end pose ("win" on its animator).
  bool winPose = false;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  os << "{camera " << s.camera << " on " << s.target << (s.playerInView ? " (player in view)" : "") << ", score "
     << s.scoreScreen << ", side " << s.sidePanel << ", win " << s.winPanel << ", lose " << s.losePanel << ", reloaded "
     << s.reloaded << ", input " << s.inputOn << ", " << s.playerScore << "-" << s.aiScore << ", pause " << s.pauseButton
     << ", sounds";
  for (const auto& n : s.sounds) os << " " << n;
  return os << ", win pose " << s.winPose << "}";
}

class PointCycleTest : public MatchFixture {
 protected:
  // Serves a point, ends the rally and samples what it shows at each moment (seconds after the end).
  std::vector<Seen> Play(PlayerType lastHitter, const std::vector<double>& moments, bool hitterKnown = true) {
    vars->isUIShown = true;
    vars->isMatchStarted = true;
    first = LoadPoint();
    RunUntilServed();
    ui = first->uiManager.get();
    soundsAtEnd = Sounds().size();
    EndRally(lastHitter, hitterKnown);
    std::vector<Seen> out;
    double t = 0;
    for (double at : moments) {
      while (t + 1e-9 < at) {
        Step();
        t += kDt;
      }
      out.push_back(Look());
    }
    return out;
  }

  Seen Look() const {
    Seen s;
    // The old conductor is gone once its scene is replaced.
    s.reloaded = !first;
    s.playerScore = vars->playerScore;
    s.aiScore = vars->aiScore;
    if (s.reloaded) return s;
    s.camera = LiveCamera();
    s.scoreScreen = ui->scoreScreen->gameObject()->activeSelf();
    s.sidePanel = ui->sideChangePanel->activeSelf();
    s.winPanel = ui->winPanel->gameObject()->activeSelf();
    s.losePanel = ui->losePanel->gameObject()->activeSelf();
    s.inputOn = first->player->playerInput->isInputEnabled;
    s.target = CameraTarget();
    s.playerInView = PlayerInView();
    HudUI* hud = HudUI::Current();
    s.pauseButton = hud && hud->pauseBtn && hud->pauseBtn->gameObject()->activeInHierarchy();
    s.sounds = SoundsSince(soundsAtEnd);
    s.winPose = first->player->animator->GetBool("win");
    return s;
  }

  size_t soundsAtEnd = 0;
  engine::Ref<GameManager> first;
  engine::Ref<UIManager> ui;
};

const std::vector<double> kMoments = {0.25, 0.75, 1.05, 1.2, 4.2, 7.0, 7.2};

TEST_F(PointCycleTest, PointWonByTheServer) {
  const auto seen = Play(PlayerType::Player, kMoments);
  using V = std::vector<std::string>;
  const std::vector<Seen> expected = {
      {"ServiceCamera", false, false, false, false, false, false, 0, 0, "player", true, true, V{}},
      {"WinCamera", false, false, false, false, false, false, 0, 0, "player", true, true, V{}},
      // At 1.0 s the HUD goes, the pause button with it.
      {"WinCamera", false, false, false, false, false, false, 1, 0, "player", true, false, V{}},
      {"WinCamera", true, false, false, false, false, false, 1, 0, "player", true, false, V{"win"}},
      {"WinCamera", true, false, false, false, false, false, 1, 0, "player", true, false, V{"win"}},
      {"WinCamera", true, false, false, false, false, false, 1, 0, "player", true, false, V{"win"}},
      {"", false, false, false, false, true, false, 1, 0, "", false, false, V{}},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(CountOf("score screen, player scored"), 1);
  EXPECT_EQ(CountOf("reload"), 1);
  EXPECT_EQ(CountOf("result"), 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Music(), "gameplay") << "only the match's end stops the music";
  // The next point's conductor serves from the left court: the server has 1.
  steps.clear();
  RunUntilServed(3.0);
  EXPECT_EQ(vars->currentServicePosition, ServicePosition::LeftCourt);
  EXPECT_EQ(CountOf("serve start sound"), 1);
  EXPECT_EQ(engine::FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(PointCycleTest, SideOutShowsTheSideChangePanelAndKeepsTheScore) {
  // An unreturned serve records no hitter: the rally is lost by the player, who served.
  const auto seen = Play(PlayerType::Player, kMoments, false);
  EXPECT_EQ(seen[2], (Seen{"WinCamera", false, false, false, false, false, false, 0, 0, "player", true, false, {}}));
  EXPECT_EQ(seen[3], (Seen{"WinCamera", false, true, false, false, false, false, 0, 0, "player", true, false, {"lose"}}));
  EXPECT_TRUE(seen[6].reloaded);
  EXPECT_EQ(CountOf("side-change panel"), 1);
  EXPECT_EQ(vars->currentServer, PlayerType::AI);
  EXPECT_EQ(vars->currentServicePosition, ServicePosition::RightCourt);
}

TEST_F(PointCycleTest, DecidingPointSlidesOutAndOpensTheResultPanel) {
  vars->playerScore = 10;
  vars->aiScore = 4;
  std::vector<MatchServices::MatchResult> credited;
  MatchServices::creditHook = [&](const MatchServices::MatchResult& r) { credited.push_back(r); };
  const auto seen = Play(PlayerType::Player, {0.9, 1.05, 4.2, 7.0, 7.5, 7.95, 10.2});
  EXPECT_FALSE(seen[0].winPose);
  EXPECT_EQ(seen[1].playerScore, 11);
  // The end pose from the judgement until the panel routine clears it at 4.1 s.
  EXPECT_TRUE(seen[1].winPose);
  EXPECT_FALSE(seen[2].winPose);
  EXPECT_EQ(seen[2].sounds, (std::vector<std::string>{"win"}));
  EXPECT_TRUE(seen[3].scoreScreen);
  EXPECT_EQ(Music(), "") << "the result step faded the match music out";
  EXPECT_FALSE(seen[4].winPanel);
  EXPECT_TRUE(seen[5].winPanel);
  EXPECT_FALSE(seen[5].losePanel);
  EXPECT_FALSE(seen[6].scoreScreen);
  EXPECT_FALSE(seen[6].reloaded);
  EXPECT_EQ(CountOf("reload"), 0);
  EXPECT_EQ(CountOf("result"), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Win_Screen_"}));
  ASSERT_EQ(credited.size(), 1u);
  EXPECT_TRUE(credited[0].won);
  EXPECT_EQ(credited[0].earnedXP, 100);
  EXPECT_FLOAT_EQ(credited[0].opponentRating, 3.5f);
  // The end pose: "win" was set, then cleared at 4.1 s; "randomWin" is one of the pose values.
  const float pose = first->player->animator->GetFloat("randomWin");
  EXPECT_NEAR(pose * 2.f, std::round(pose * 2.f), 1e-6f);
  EXPECT_GE(pose, 0.f);
  EXPECT_LE(pose, 2.5f);
  // A rally end after the match is over judges nothing.
  GameActions::InvokeTwoGroundBounces();
  RunSeconds(2.0);
  EXPECT_EQ(CountOf("judged"), 1);
  EXPECT_EQ(vars->playerScore, 11);
}

TEST_F(PointCycleTest, OpponentWinningTheLastPointOpensTheLosePanel) {
  vars->currentServer = PlayerType::AI;
  vars->playerScore = 3;
  vars->aiScore = 10;
  const auto seen = Play(PlayerType::AI, {7.0, 7.95, 10.2});
  EXPECT_EQ(seen[0].sounds, (std::vector<std::string>{"lose"}));
  EXPECT_EQ(Music(), "");
  EXPECT_TRUE(seen[1].losePanel);
  EXPECT_FALSE(seen[1].winPanel);
  EXPECT_FALSE(seen[1].winPose);
  EXPECT_EQ(events, (std::vector<std::string>{"Lose_Screen_"}));
  EXPECT_TRUE(first->player->animator->GetBool("lose"));
  EXPECT_FLOAT_EQ(first->player->animator->GetFloat("randomLose"), 0.f);
}

// Each pose of the list can be drawn: over seeded deciding points every value turns up.
TEST_F(PointCycleTest, TheWinPoseIsDrawnFromTheWholeList) {
  std::set<float> poses;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    steps.clear();
    vars->currentServer = PlayerType::Player;
    vars->playerScore = 10;
    vars->aiScore = 4;
    Play(PlayerType::Player, {1.05});
    ASSERT_TRUE(first->player->animator->GetBool("win"));
    poses.insert(first->player->animator->GetFloat("randomWin"));
  }
  EXPECT_EQ(poses, (std::set<float>{0.f, 0.5f, 1.f, 1.5f, 2.f, 2.5f}));
}

TEST_F(PointCycleTest, ASecondRallyEndIsIgnored) {
  vars->isUIShown = true;
  vars->isMatchStarted = true;
  first = LoadPoint();
  RunUntilServed();
  EndRally(PlayerType::Player);
  RunSeconds(0.3);
  // The kitchen referee ends the same rally again.
  GameActions::InvokeTwoGroundBounces();
  RunSeconds(7.0);
  EXPECT_EQ(vars->playerScore, 1);
  EXPECT_EQ(CountOf("player stopped"), 1);
  EXPECT_EQ(CountOf("win camera"), 1);
  EXPECT_EQ(CountOf("judged"), 1);
  EXPECT_EQ(CountOf("reload"), 1);
}

TEST_F(PointCycleTest, TheSlideOfAnOrdinaryPointEndsWithItsScene) {
  // The reload and the slide start in the same frame: the slide dies with the old scene and the
  // result step never runs, even after the slide's time.
  Play(PlayerType::AI, {7.2, 9.0});
  EXPECT_EQ(CountOf("slide out"), 1);
  EXPECT_EQ(CountOf("result"), 0);
  EXPECT_FALSE(engine::FindObjectOfType<WinPanel>(false));
}

}  // namespace

/*
 * Runs a point's set-up in the real match scenes against a scripted opponent and checks what it
 * leaves behind. Tests write the shared run-time state first (server, scores, guide already
 * shown), because the set-up reads it once LoadPoint has loaded the scenes. Frames are then
 * stepped, and the step hook's reports collect in a list that shows the order and tells
 * RunUntilServed when to stop. The service court test differs: it calls a bare GameManager with no
 * scene loaded. The last test breaks one part after loading and follows the failed set-up back to
 * the menu.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/core/FindObjects.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "match/ControlGuidePanel.h"
#include "match/HudUI.h"
#include "rally/ShotManager.h"
#include "rally/ShotTypeData.h"
#include "players/ServiceState.h"
#include "rally/DinkingManager.h"
#include "rally/StateMachine.h"
#include "tests/match/MatchFixture.h"

using engine::LogType;
using match_testing::MatchFixture;

namespace {

class GameManagerTest : public MatchFixture {};

TEST_F(GameManagerTest, SetUpRunsInItsOrderWithEachStepsEffect) {
  // With the guide marked as already shown, the set-up starts by itself; otherwise it would wait
  // for Continue and no step would be reported.
  vars->isUIShown = true;
  GameManager* gm = LoadPoint();
  ASSERT_NE(gm, nullptr);
  // What each step leaves behind, read when the next step reports.
  std::vector<std::string> seen;
  // This replaces the fixture's hook, so it must fill steps itself. Without that, RunUntilServed
  // would never find "serve start sound" and would run to its 2 s limit.
  GameManager::stepHook = [&](const std::string& s) {
    steps.push_back(s);
    // A failed check pushes "?" instead of nothing, so the later entries keep their places and the
    // mismatch points at the step that broke.
    if (s == "player") seen.push_back(gm->player && !gm->aiPlayer ? "player before opponent" : "?");
    if (s == "hud") {
      seen.push_back(vars->hudUI ? "hud made" : "?");
      // A HUD that comes with its touch controls shown: the desktop set-up must hide them.
      if (HudUI* hud = HudUI::Current())
        for (auto* group : {hud->serviceBtns.get(), hud->hudButtons.get(), hud->dinkBtns.get(), hud->joystick.get()}) group->SetActive(true);
    }
    // The ball hangs from the player's hand because the player is the server here; the next test
    // covers the opponent's hand.
    if (s == "ball")
      seen.push_back(gm->cloneBall && gm->cloneBall->transform()->parent() == gm->player->playerBallHand.get() ? "ball in server's hand"
                                                                                                               : "?");
    if (s == "cameras") seen.push_back(gm->camManager->gameObject()->activeSelf() ? "cameras on" : "?");
    if (s == "kitchen referee") seen.push_back(gm->dinkManager->gameObject()->activeSelf() ? "referee on" : "?");
  };
  // Both objects must start switched off, or finding them on at their steps would not prove that
  // the set-up switched them on.
  EXPECT_FALSE(gm->camManager->gameObject()->activeSelf());
  EXPECT_FALSE(gm->dinkManager->gameObject()->activeSelf());
  RunUntilServed();
  // The order matters to the checks around it: the touch groups forced on at "hud" are hidden by
  // the later "touch controls", and the ball needs the player made before it.
  EXPECT_EQ(steps, (std::vector<std::string>{"banner", "server", "service court", "music", "player", "opponent", "hud", "ball",
                                             "cameras", "serve", "touch controls", "kitchen referee", "serve start sound"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"player before opponent", "hud made", "ball in server's hand", "cameras on",
                                            "referee on"}));
  EXPECT_TRUE(vars->isMatchStarted);
  EXPECT_EQ(log->Count("After cut scene"), 1);
  EXPECT_EQ(log->Count("UI Shown"), 0);
  // The player serves: its serve state, the receiver's order, the serve camera; PC hides the touch controls.
  EXPECT_NE(gm->player->statemachine->GetStateComponent<ServiceState>(), nullptr);
  EXPECT_EQ(Opponent()->receives, 1);
  EXPECT_EQ(Opponent()->serves, 0);
  EXPECT_EQ(LiveCamera(), "ServiceCamera");
  EXPECT_EQ(CameraTarget(), "player");
  EXPECT_TRUE(PlayerInView());
  for (auto* group : {HudUI::Current()->serviceBtns.get(), HudUI::Current()->hudButtons.get(), HudUI::Current()->dinkBtns.get(),
                      HudUI::Current()->joystick.get()})
    EXPECT_FALSE(group->activeSelf()) << group->name();
  // The serve is announced once, as the last thing the set-up does, over the match's music.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"serve start"}));
  EXPECT_EQ(Music(), "gameplay");
  EXPECT_EQ(MatchConductor::Instance()->cloneBall(), gm->cloneBall.get());
  EXPECT_EQ(MatchConductor::Instance()->aiHitter(), Opponent()->hitter.get());
}

TEST_F(GameManagerTest, OpponentServingGivesTheNormalCameraAndTheOpponentsServe) {
  vars->isUIShown = true;
  // Set before the scene loads, since the set-up picks the ball's hand, the serve order and the
  // camera by the server.
  vars->currentServer = PlayerType::AI;
  GameManager* gm = LoadPoint();
  RunUntilServed();
  EXPECT_EQ(Opponent()->serves, 1);
  EXPECT_EQ(LiveCamera(), "NormalCamera");
  EXPECT_EQ(CameraTarget(), "player");
  EXPECT_EQ(gm->cloneBall->transform()->parent(), Opponent()->hand.get());
}

TEST_F(GameManagerTest, GuideWaitsForContinueAndContinueStartsTheSetUpOnce) {
  vars->isUIShown = false;
  GameManager* gm = LoadPoint();
  // A second of frames gives a set-up that wrongly ignored the guide time to report a step.
  RunSeconds(1.0);
  EXPECT_EQ(log->Count("UI Shown"), 1);
  // Opening the guide sets the flag, and a point loaded with the flag set goes straight to its
  // set-up.
  EXPECT_TRUE(vars->isUIShown);
  EXPECT_TRUE(gm->controlGuidePanel->gameObject()->activeSelf());
  EXPECT_TRUE(steps.empty());
  // Two presses while the popup shrinks.
  gm->controlGuidePanel->ContineBtnReference();
  gm->controlGuidePanel->ContineBtnReference();
  // A third request, made directly, on top of the two presses: all three may lead to just one
  // set-up.
  gm->StartGameAfterCutScene();
  RunUntilServed();
  EXPECT_EQ(CountOf("banner"), 1);
  EXPECT_EQ(CountOf("serve start sound"), 1);
  // Counted in the scene as well as in the steps, because a repeated set-up would leave a second
  // player standing.
  EXPECT_EQ(engine::FindObjectsOfType<Player>().size(), 1u);
}

TEST_F(GameManagerTest, ServiceCourtFollowsTheServersScoreParity) {
  struct Case {
    PlayerType server;
    int player, ai;
    ServicePosition court;
  };
  // An even score of the server gives the right court, an odd one the left. The opponent serving
  // at 3-4 has 4, so right; reading the player's 3 by mistake would give left.
  const Case cases[] = {
      {PlayerType::Player, 0, 0, ServicePosition::RightCourt}, {PlayerType::Player, 3, 5, ServicePosition::LeftCourt},
      {PlayerType::Player, 4, 5, ServicePosition::RightCourt}, {PlayerType::AI, 3, 5, ServicePosition::LeftCourt},
      {PlayerType::AI, 3, 4, ServicePosition::RightCourt},     {PlayerType::AI, 10, 9, ServicePosition::LeftCourt},
  };
  // No frame is stepped in this test, so the court must be worked out within the call itself.
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  for (const Case& c : cases) {
    vars->currentServer = c.server;
    vars->playerScore = c.player;
    vars->aiScore = c.ai;
    gm->OnPointScoredOrSideOut();
    EXPECT_EQ(vars->currentServicePosition, c.court) << ToString(c.server) << " " << c.player << "-" << c.ai;
  }
}

TEST_F(GameManagerTest, PlayersStandOnTheServeSpotsOfTheCourt) {
  vars->isUIShown = true;
  // Both scores are odd, so the left court is expected whichever side serves.
  vars->playerScore = 3;
  vars->aiScore = 5;
  GameManager* gm = LoadPoint();
  RunUntilServed();
  const ServiceInfo left = gm->GetServiceData(ServicePosition::LeftCourt);
  EXPECT_EQ(vars->currentServicePosition, ServicePosition::LeftCourt);
  // The spot is where the set-up put the hitter; the serve state then only turns it.
  const engine::Vector3 at = gm->player->hitting->transform()->position();
  EXPECT_NEAR(at.x, left.playerData.position.x, 0.05f);
  EXPECT_NEAR(at.z, left.playerData.position.z, 0.05f);
  EXPECT_NEAR(Opponent()->hitter->transform()->position().x, left.aiData.position.x, 1e-4f);
}

TEST_F(GameManagerTest, LaterPointsPlayTheMusicAtAShareOfTheSavedVolume) {
  vars->isUIShown = true;
  // A match already under way makes this a later point, where the expected volume is 0.6 of the
  // saved one: 1 gives 0.6, 0.5 gives 0.3 and 0 stays silent.
  vars->isMatchStarted = true;
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  struct Case {
    float saved, expected;
  };
  for (const Case c : {Case{1.f, 0.6f}, Case{0.5f, 0.3f}, Case{0.f, 0.f}}) {
    // A "serve start sound" left from the previous case would make RunUntilServed return at once,
    // before the new point had set its volume.
    steps.clear();
    sound->musicVolume = c.saved;
    // The gameplay music already plays: the request changes nothing and the share stays.
    sound->PlayGameplayMusic(false);
    LoadPoint();
    RunUntilServed();
    EXPECT_NEAR(sound->musicSource->volume(), c.expected, 1e-5f) << c.saved;
  }
}

// A point whose parts cannot be made stops its set-up, tells the player over the court and goes
// back to the menu, with the match's scores cleared and a tournament kept.
TEST_F(GameManagerTest, AMatchThatCannotStartSaysSoAndGoesBackToTheMenu) {
  struct Case {
    const char* what;
    // Applied between loading the scene and the first frame, while the set-up has yet to use the
    // part being broken.
    std::function<void(GameManager&)> breakIt;
    std::string error;
    bool pressMenu;
  };
  const std::vector<Case> cases = {
      {"no serve spots", [](GameManager& gm) { gm.serviceData = std::make_shared<SerivceData>(); },
       "The point cannot start: the player or the opponent could not be made.", false},
      {"shot types missing",
       [](GameManager& gm) {
         // The shot service wakes with the match canvas and registers what its assets name.
         std::erase_if(gm.shotManager->availableShotTypes, [](const auto& data) {
           // Null entries are kept; just the two named types go, and the error must list both.
           return data && (data->typeOfShot == ShotType::Slice || data->typeOfShot == ShotType::DropOrLob);
         });
       },
       "Shot types missing from ShotManager: Slice, DropOrLob. A match can't be played without them.", true},
      {"no shot service", [](GameManager& gm) { gm.shotManager = nullptr; },
       "The point cannot start: the match has no shot service.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log and the steps are emptied for each case, so an error or a "back to menu" from the
    // case before cannot satisfy this one.
    log->Clear();
    steps.clear();
    vars->isUIShown = true;
    vars->isTournament = true;
    vars->playerScore = 3;
    vars->isMatchStarted = true;
    GameManager* gm = LoadPoint();
    c.breakIt(*gm);
    // Long enough for the set-up to fail, but it must stay shorter than the notice's own time, as
    // the notice is still expected below.
    RunSeconds(1.0);
    EXPECT_TRUE(log->Has(LogType::Error, c.error));
    EXPECT_TRUE(log->Has(LogType::Info, "The match cannot start; back to the menu."));
    EXPECT_TRUE(Has("cannot start"));
    // The set-up has to stop before the ball is made, so no half-built point is left in play.
    EXPECT_FALSE(Has("ball"));
    EXPECT_EQ(gm->cloneBall.get(), nullptr);
    EXPECT_FALSE(gm->dinkManager->gameObject()->activeSelf());
    // The notice stands over the court until the way back.
    engine::GameObject* notice = engine::GameObject::Find("CannotStartNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    auto* title = engine::UISystem::FindByPath("CannotStartNotice/Card/Title/Text");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text(), "THE MATCH CANNOT START");
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), GameManager::kGamePlayScene);
    if (c.pressMenu) {
      EXPECT_TRUE(engine::Run::Get<engine::UISystem>().Press("CannotStartNotice/Card/MenuButton"))
          << engine::Run::Get<engine::UISystem>().lastPressFailure();
      Step(2);
    } else {
      // The second already run comes on top of this wait, so the notice's time has surely passed.
      // The button case above must leave without waiting for it.
      RunSeconds(GameManager::kCannotStartNoticeSeconds);
    }
    EXPECT_EQ(CountOf("back to menu"), 1);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), GameManager::kMenuScene);
    EXPECT_EQ(engine::GameObject::Find("CannotStartNotice"), nullptr);
    EXPECT_EQ(vars->playerScore, 0);
    EXPECT_FALSE(vars->isMatchStarted);
    // A tournament goes on from its panel: the match that never began is not a loss.
    EXPECT_TRUE(vars->isTournament);
    vars->isTournament = false;
  }
}

}  // namespace

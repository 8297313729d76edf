#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "match/ControlGuidePanel.h"
#include "match/HudUI.h"
#include "players/PlayerInput.h"
#include "modes/AIMachineController.h"
#include "rally/ShotManager.h"
#include "tests/modes/LuckyShotFixture.h"

namespace lucky_testing {
namespace {

constexpr float kTol = 1e-3f;

TEST_F(LuckyShotFixture, RoundTimelineFromContinue) {
  LuckyShot* round = LoadRound();
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(round->controlGuidePanel->gameObject()->activeInHierarchy());
  const float t0 = Continue();
  EXPECT_FALSE(round->controlGuidePanel->gameObject()->activeSelf());

  struct Mark {
    float at;
    const char* countdown;  // the countdown's text then, or none when hidden
    bool started;
  };
  const Mark marks[] = {{0.5f, nullptr, false}, {1.f, "3", false}, {2.f, "2", false},
                        {3.f, "1", false},      {4.f, "GO!", true}, {4.5f, nullptr, true}};
  for (const Mark& m : marks) {
    RunUntil(t0 + m.at);
    SCOPED_TRACE(m.at);
    EXPECT_EQ(round->countDownUI->gameObject()->activeInHierarchy(), m.countdown != nullptr);
    if (m.countdown) EXPECT_EQ(round->countDownUI->text(), m.countdown);
    EXPECT_EQ(vars->isMatchStarted, m.started);
  }
  // The machine aims as the countdown ends: its marker slides onto the court 2 m in front of the
  // player.
  RunUntil(t0 + 5.4f);
  engine::Transform* marker = round->machineController->aimPointTransform.get();
  EXPECT_TRUE(marker->gameObject()->activeInHierarchy());
  const engine::Vector3 front = round->player->hitting->transform()->position() + engine::Vector3(0, 0, 2);
  EXPECT_NEAR(marker->position().x, front.x, 0.05f);
  EXPECT_NEAR(marker->position().y, 0.f, 0.01f);
  EXPECT_NEAR(marker->position().z, front.z, 0.05f);

  RunUntil(t0 + 23.f);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(TimeOf("attempt " + std::to_string(i + 1)) - t0, 5.f + 3.f * i, kTol);
    EXPECT_NEAR(TimeOf("flight " + std::to_string(i + 1)) - t0, 6.5f + 3.f * i, kTol);
  }
  EXPECT_EQ(CountOf("attempt"), 5);
  EXPECT_NEAR(TimeOf("popup: Try Again") - t0, 22.f, kTol);
  EXPECT_EQ(round->ballCountUI->text(), "0");
  EXPECT_TRUE(round->finalPopup->gameObject()->activeInHierarchy());
  EXPECT_FALSE(vars->isMatchStarted);
  // The HUD went with the end of the round, and the player's stick with the popup.
  ASSERT_TRUE(vars->hudUI);
  EXPECT_FALSE(vars->hudUI->gameObject()->activeSelf());
  EXPECT_FALSE(round->player->playerInput->isInputEnabled);
}

TEST_F(LuckyShotFixture, BallCountDropsAtEachFlightNotAtTheAttempt) {
  LuckyShot* round = LoadRound();
  const float t0 = Continue();
  RunUntil(t0 + 1.f);
  EXPECT_EQ(round->ballCountUI->text(), "5");
  RunUntil(t0 + 6.4f);
  EXPECT_EQ(round->ballCountUI->text(), "5");
  RunUntil(t0 + 6.5f);
  EXPECT_EQ(round->ballCountUI->text(), "4");
  RunUntil(t0 + 9.5f);
  EXPECT_EQ(round->ballCountUI->text(), "3");
}

TEST_F(LuckyShotFixture, PoolIsMadeOnceAndAtMostThreeBallsAreOut) {
  LuckyShot* round = LoadRound();
  const float t0 = Continue();
  Step();
  const auto made = engine::FindObjectsOfType<TennisBall>(true);
  EXPECT_EQ(made.size(), 5u);
  size_t mostOut = 0;
  while (engine::Time::time() < t0 + 23.f) {
    Step();
    EXPECT_EQ(engine::FindObjectsOfType<TennisBall>(true).size(), 5u);
    mostOut = std::max(mostOut, 5u - round->ballPool.size());
  }
  EXPECT_EQ(mostOut, 3u);
}

TEST_F(LuckyShotFixture, HitsCountOnlyForPlayerReturnsOnTheFly) {
  LuckyShot* round = LoadRound();
  const float t0 = Continue();
  RunUntil(t0 + 6.6f);
  TennisBall* ball = round->ball.get();
  ASSERT_TRUE(ball && ball->isMoving);

  // The machine's own ball, on its way in, scores nothing.
  Touch(*round, ball);
  EXPECT_EQ(round->hitCount, 0);
  // A return that has bounced scores nothing.
  MakeReturn(*round, ball, 1);
  Touch(*round, ball);
  EXPECT_EQ(round->hitCount, 0);
  // A return on the fly: one point and the first tick.
  MakeReturn(*round, ball, 0);
  Touch(*round, ball);
  EXPECT_EQ(round->hitCount, 1);
  EXPECT_EQ(round->pointCountUI->text(), "1 pts");
  EXPECT_TRUE(round->tickImgs[0]->activeSelf());
  EXPECT_FALSE(round->tickImgs[1]->activeSelf());
}

TEST_F(LuckyShotFixture, HitIsJudgedOnTheBallThatTouchedTheTarget) {
  LuckyShot* round = LoadRound();
  const float t0 = Continue();
  RunUntil(t0 + 8.1f);  // the second attempt has made its hidden ball the latest
  ASSERT_EQ(CountOf("attempt"), 2);
  TennisBall* returned = nullptr;
  for (TennisBall* b : engine::FindObjectsOfType<TennisBall>())
    if (b != round->ball.get()) returned = b;
  ASSERT_NE(returned, nullptr);
  ASSERT_NE(returned, round->ball.get());

  // The returned ball bounced; the fresh latest ball must not make it count.
  MakeReturn(*round, returned, 1);
  Touch(*round, returned);
  EXPECT_EQ(round->hitCount, 0);
  // The returned ball is on the fly while the latest one carries a bounce: it counts.
  MakeReturn(*round, returned, 0);
  round->ball->numberCourtBounces = 1;
  Touch(*round, returned);
  EXPECT_EQ(round->hitCount, 1);
}

TEST_F(LuckyShotFixture, ThreeHitsWinStopTheLaunchesAndOpenTheWinPopup) {
  vars->isLuckyShotWin = false;
  LuckyShot* round = LoadRound();
  const float t0 = Continue();
  RunUntil(t0 + 6.6f);
  TennisBall* ball = round->ball.get();
  for (int i = 0; i < 3; ++i) {
    MakeReturn(*round, ball);
    Touch(*round, ball);
  }
  const float third = engine::Time::time();
  EXPECT_TRUE(vars->isLuckyShotWin);
  EXPECT_FALSE(vars->isMatchStarted);
  // A fourth contact finds every tick shown.
  Touch(*round, ball);
  EXPECT_EQ(round->hitCount, 3);
  EXPECT_EQ(round->pointCountUI->text(), "3 pts");

  RunUntil(third + 3.5f - 0.05f);
  EXPECT_FALSE(round->finalPopup->gameObject()->activeSelf());
  RunUntil(third + 3.6f);
  EXPECT_TRUE(round->finalPopup->gameObject()->activeSelf());
  EXPECT_EQ(round->finalPopup->statusTxt->text(), "Congratulations");
  EXPECT_EQ(round->finalPopup->description_2->text(), "");
  RunUntil(t0 + 20.f);
  EXPECT_EQ(CountOf("attempt"), 1);
  EXPECT_EQ(CountOf("popup"), 1);
}

TEST_F(LuckyShotFixture, FifthBallCanStillBringTheWinBeforeThePopup) {
  LuckyShot* round = LoadRound();
  const float t0 = Continue();
  RunUntil(t0 + 6.6f);
  for (int i = 0; i < 2; ++i) {
    MakeReturn(*round, round->ball.get());
    Touch(*round, round->ball.get());
  }
  RunUntil(t0 + 18.6f);  // the fifth ball flies; the popup is due at 22 s
  ASSERT_EQ(round->ballCountUI->text(), "0");
  MakeReturn(*round, round->ball.get());
  Touch(*round, round->ball.get());
  RunUntil(t0 + 23.f);
  EXPECT_TRUE(round->finalPopup->gameObject()->activeSelf());
  EXPECT_EQ(round->finalPopup->statusTxt->text(), "Congratulations");
}

TEST_F(LuckyShotFixture, AWinLeftFromAnEarlierRoundIsClearedAtTheStart) {
  vars->isLuckyShotWin = true;
  LuckyShot* round = LoadRound();
  const float t0 = Continue();
  EXPECT_FALSE(vars->isLuckyShotWin);
  RunUntil(t0 + 23.f);
  EXPECT_EQ(round->finalPopup->statusTxt->text(), "Try Again");
}

TEST_F(LuckyShotFixture, AShortPoolSkipsAnAttemptAndTheRoundGoesOn) {
  engine::SceneManager::LoadSceneNow(content::kLuckyShotScene);
  LuckyShot* round = Round();
  round->poolSize = 2;
  Step();
  const float t0 = Continue();
  RunUntil(t0 + 11.1f);
  EXPECT_EQ(CountOf("attempt"), 2);
  EXPECT_EQ(log->Count("Ball pool not initialized or empty!"), 1);
  // The HUD stays up: only the end of the round hides it.
  ASSERT_TRUE(vars->hudUI);
  EXPECT_TRUE(vars->hudUI->gameObject()->activeSelf());
  RunUntil(t0 + 14.1f);
  EXPECT_EQ(CountOf("attempt"), 3);
}

TEST_F(LuckyShotFixture, MissingPiecesAreReportedAndNothingBreaks) {
  engine::SceneManager::LoadSceneNow(content::kLuckyShotScene);
  LuckyShot* round = Round();
  round->countDownUI = nullptr;
  round->luckyShotData = nullptr;
  Step();
  const float t0 = Continue();
  RunUntil(t0 + 9.f);
  EXPECT_TRUE(log->Has(engine::LogType::Error, "CountDownUI is not assigned!"));
  EXPECT_TRUE(log->Has(engine::LogType::Error, "LuckyShotData or ballMachineShot is not assigned!"));
  EXPECT_TRUE(log->Has(engine::LogType::Error, "Missing required references for updating shot!"));
  EXPECT_FALSE(vars->isMatchStarted);
  EXPECT_EQ(CountOf("attempt"), 0);
}

TEST_F(LuckyShotFixture, MissingPlayerTemplateStopsTheRound) {
  engine::SceneManager::LoadSceneNow(content::kLuckyShotScene);
  Round()->playerPrefab = nullptr;
  Step();
  const float t0 = Continue();
  RunUntil(t0 + 8.f);
  EXPECT_TRUE(log->Has(engine::LogType::Error, "Player prefab is not assigned!"));
  EXPECT_EQ(CountOf("attempt"), 0);
}

}  // namespace
}  // namespace lucky_testing

namespace lucky_testing {
namespace {

TEST_F(LuckyShotFixture, WithoutTheShotServiceNoBallIsMadeOrLaunched) {
  engine::SceneManager::LoadSceneNow(content::kLuckyShotScene);
  Round()->shotManager = nullptr;
  Step();
  const float t0 = Continue();
  RunUntil(t0 + 9.f);
  EXPECT_EQ(log->Count("ShotManager reference is missing!"), 1);
  EXPECT_EQ(engine::FindObjectsOfType<TennisBall>(true).size(), 0u);
  EXPECT_EQ(log->Count("Ball pool not initialized or empty!"), 2);
  EXPECT_EQ(CountOf("attempt"), 0);
  // The round is not over: the HUD stays and no popup comes.
  EXPECT_TRUE(vars->hudUI->gameObject()->activeSelf());
  RunUntil(t0 + 14.f);
  EXPECT_FALSE(Round()->finalPopup->gameObject()->activeSelf());
}

}  // namespace
}  // namespace lucky_testing

namespace lucky_testing {
namespace {

// The machine's balls fly over the target's stretch of court: none of them can touch it.
TEST_F(LuckyShotFixture, MachineArcClearsTheTarget) {
  LuckyShot* round = LoadRound();
  const float t0 = Continue();
  const float top = 1.4f;
  float lowest = 100.f;
  int samples = 0;
  while (engine::Time::time() < t0 + 20.f) {
    Step();
    // Walk the player about, so the machine aims at other spots too.
    if (round->player && round->player->playerInput)
      round->player->hitting->transform()->set_position(
          {std::sin(engine::Time::time()) * 2.f, 0.f, -5.5f + std::cos(engine::Time::time() * 0.7f) * 1.2f});
    for (TennisBall* b : engine::FindObjectsOfType<TennisBall>()) {
      const engine::Vector3 p = b->transform()->position();
      if (!b->isMoving || b->LastHitBy() || b->numberCourtBounces > 0 || p.z < 2.8f - 0.6f || p.z > 4.f + 0.6f) continue;
      lowest = std::min(lowest, p.y - b->BallRadius());
      ++samples;
    }
  }
  EXPECT_GT(samples, 10);
  EXPECT_GT(lowest, top + 0.2f);
}

}  // namespace
}  // namespace lucky_testing

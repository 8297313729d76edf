#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "match/WinPanel.h"
#include "tests/match/MatchFixture.h"
#include "tools/Autopilot.h"

namespace {

// A whole match, started as the game starts, the human side played by the seeded autoplay bot
// against the computer opponent, headless.
class FullMatchTest : public testing_support::RunTest {};

TEST_F(FullMatchTest, SeededAutoplayMatchRunsToItsResult) {
  engine::Application::SetPersistentDataPath(TempDir().string());
  engine::Random::InitState(7);
  int reloads = 0, results = 0, judged = 0;
  // Rallies won by the player and by the opponent: under side-out scoring the winner of a rally
  // is the server once it is judged.
  int ralliesWon[2] = {0, 0};
  std::vector<MatchServices::MatchResult> credited;
  GameManager::stepHook = [&](const std::string& s) {
    reloads += s == "reload";
    results += s == "result";
    judged += s == "judged";
    if (s == "judged")
      if (RuntimeVariables* vars = RuntimeVariables::Instance())
        ++ralliesWon[vars->currentServer == PlayerType::Player ? 0 : 1];
  };
  MatchServices::creditHook = [&](const MatchServices::MatchResult& r) { credited.push_back(r); };
  engine::SceneManager::LoadSceneNow(content::kStartupScene);
  engine::SceneManager::LoadSceneNow(content::kGamePlayScene);
  engine::SceneManager::LoadSceneNow(content::kEnvScene, engine::LoadSceneMode::Additive);
  Autopilot::Create(7);

  RuntimeVariables* vars = RuntimeVariables::Instance();
  ASSERT_NE(vars, nullptr);
  const double limit = 1800.0;
  double t = 0;
  for (; t < limit && results == 0; t += kDt) Step();
  RunSeconds(1.0);
  ASSERT_EQ(results, 1) << "no result after " << t << " s at " << vars->playerScore << "-" << vars->aiScore;

  const int high = std::max(vars->playerScore, vars->aiScore);
  const int low = std::min(vars->playerScore, vars->aiScore);
  EXPECT_GE(high, 11);
  EXPECT_GE(high - low, 2);
  if (high > 11) {
    EXPECT_EQ(high - low, 2);
  }
  // A contest, not a walkover: the losing side won rallies too.
  EXPECT_GE(std::min(ralliesWon[0], ralliesWon[1]), 1)
      << vars->playerScore << "-" << vars->aiScore << " over " << ralliesWon[0] + ralliesWon[1] << " rallies";
  // Every point but the last ends in one reload of the match scene.
  EXPECT_EQ(reloads, judged - 1);
  ASSERT_EQ(credited.size(), 1u);
  EXPECT_EQ(credited[0].won, vars->playerScore > vars->aiScore);
  EXPECT_GT(credited[0].duration, 0.f);
  EXPECT_LE(credited[0].duration, static_cast<float>(t) + 1.f);
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_NE(ui->winPanel->gameObject()->activeSelf(), ui->losePanel->gameObject()->activeSelf());
  EXPECT_EQ(log->Count(engine::LogType::Exception), 0);
  // The save file holds the one finished game.
  std::ifstream file(TempDir() / "GameData.json");
  ASSERT_TRUE(file.good());
  const engine::Json saved = engine::Json::parse(file, nullptr, false);
  ASSERT_TRUE(saved.contains("playerStats") && saved["playerStats"].is_object());
  EXPECT_EQ(saved["playerStats"].value("TotalGames", -1), 1);
  EXPECT_EQ(saved["playerStats"].value("GamesWon", -1), credited[0].won ? 1 : 0);
  EXPECT_EQ(saved["playerStats"].value("XP", -1), 100);
}

}  // namespace

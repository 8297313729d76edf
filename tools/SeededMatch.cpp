/*
 * Plays one match in a loop of fixed-length frames and fills its transcript from a
 * GameManager::stepHook that acts on the "judged" and "result" steps. The random source is seeded
 * before the start-up scene loads, so what that scene draws from it depends on the seed too.
 * Afterwards the previous hook is put back, the run reset and the save folder removed.
 */
#include "tools/SeededMatch.h"

#include <fmt/format.h>

#include <filesystem>

#include "content/Content.h"
#include "content/Match.h"
#include "data/RuntimeVariables.h"
#include "engine/Engine.h"
#include "match/GameManager.h"
#include "tools/Autopilot.h"
#include "tools/HeadlessRun.h"

MatchTranscript PlaySeededMatch(std::uint64_t seed, double frameTime, const std::string& dataDir, int maxPoints,
                                double limitSeconds) {
  StartHeadlessRun(dataDir);
  engine::Random::InitState(seed);
  engine::SceneManager::LoadSceneNow(content::kStartupScene);
  content::PrepareQuickMatch();
  engine::SceneManager::LoadSceneNow(content::kGamePlayScene);
  engine::SceneManager::LoadSceneNow(content::kEnvScene, engine::LoadSceneMode::Additive);
  Autopilot::Create(seed);

  MatchTranscript out;
  auto previousHook = GameManager::stepHook;
  GameManager::stepHook = [&](const std::string& step) {
    RuntimeVariables* vars = RuntimeVariables::Instance();
    if (!vars) return;
    if (step == "judged") {
      // Under side-out scoring the rally's winner serves next.
      const bool player = vars->currentServer == PlayerType::Player;
      ++(player ? out.playerRallies : out.opponentRallies);
      out.rallies.push_back(fmt::format("{:.4f} s: you {} - {} opponent, {} serve", engine::Time::timeAsDouble(),
                                        vars->playerScore, vars->aiScore, player ? "you" : "the opponent"));
    } else if (step == "result") {
      out.finished = true;
      out.playerWon = vars->playerScore > vars->aiScore;
    }
  };
  double t = 0;
  // A negative maxPoints means no cap, and 0 plays no frame. Time is checked between frames, so a
  // 1 s limit with 0.4 s frames ends at 1.2 s.
  while (t < limitSeconds && !out.finished && (maxPoints < 0 || static_cast<int>(out.rallies.size()) < maxPoints)) {
    engine::Loop::Frame(frameTime);
    t += frameTime;
  }
  out.seconds = t;
  // The hook captures locals by reference, so it must not outlive this call.
  GameManager::stepHook = previousHook;
  engine::Run::Reset();
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  return out;
}

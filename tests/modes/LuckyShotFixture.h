#pragma once
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "content/LuckyShot.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "data/RuntimeVariables.h"
#include "modes/FinalPopup.h"
#include "modes/LuckyShot.h"
#include "modes/LuckyTarget.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "rally/TennisBall.h"
#include "tests/support/TestRun.h"

namespace lucky_testing {

// The game's start-up services and the real "LuckyShot" scene with its court, ready for Continue.
class LuckyShotFixture : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::SceneManager::LoadSceneNow(content::kStartupScene);
    Step();
    vars = RuntimeVariables::Instance();
    LuckyShot::stepHook = [this](const std::string& s) { steps.emplace_back(s, engine::Time::time()); };
  }

  LuckyShot* LoadRound() {
    engine::SceneManager::LoadSceneNow(content::kLuckyShotScene);
    engine::SceneManager::LoadSceneNow(content::kEnvScene, engine::LoadSceneMode::Additive);
    Step();  // the round's first frame shows the guide
    return Round();
  }
  static LuckyShot* Round() { return engine::FindObjectOfType<LuckyShot>(); }
  static LuckyTarget* Target() { return engine::FindObjectOfType<LuckyTarget>(); }

  // Presses Continue as a tap would and returns the time of the press.
  float Continue() {
    LuckyShot* round = Round();
    EXPECT_TRUE(round && round->continueBtn && round->continueBtn->Click());
    return engine::Time::time();
  }
  // Runs frames until the game time reaches t.
  void RunUntil(float t) {
    while (engine::Time::time() + 1e-4f < t) Step();
  }

  // The time of the first step of that name, or -1.
  float TimeOf(const std::string& name) const {
    for (const auto& [s, t] : steps)
      if (s == name) return t;
    return -1.f;
  }
  int CountOf(const std::string& prefix) const {
    int n = 0;
    for (const auto& step : steps) n += step.first.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  // A contact of the ball with the target's trigger, as the physics reports it.
  static void Touch(LuckyShot& round, TennisBall* ball) {
    round.OnBallHit(ball ? ball->GetComponent<engine::SphereCollider>() : nullptr);
  }
  // Makes the ball a return of the player's that has or has not bounced yet.
  static void MakeReturn(LuckyShot& round, TennisBall* ball, int bounces = 0) {
    ball->lastHitBy = round.player->hitting.get();
    ball->numberCourtBounces = bounces;
  }

  RuntimeVariables* vars = nullptr;
  std::vector<std::pair<std::string, float>> steps;
};

}  // namespace lucky_testing

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

#include "content/Rally.h"
#include "engine/anim/Animator.h"
#include "rally/DinkingManager.h"
#include "rally/GameActions.h"
#include "rally/MatchConductor.h"
#include "rally/ShotManager.h"
#include "tests/rally/TestHitter.h"
#include "tests/support/FakeConductor.h"
#include "tests/support/TestRun.h"

using engine::Vector3;

namespace {

// Two scripted hitters on the baselines volley through real hit zones, swings, strikes and shot
// launches; the near one serves through its serve animation's event.
class HeadlessRallyTest : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    content::BuildCourtColliders();
    manager = content::BuildShotManager();
    referee = content::BuildKitchenReferee();
    // Zones in front of each hitter: a ball held in the hand is not in them. The far one starts
    // just past where the near serve lands, so the serve is taken after its bounce.
    near = MakeTestHitter("Near", {1.5f, 0, -7}, {0, 1.25f, -4.75f}, {7, 2.5f, 3.5f});
    far = MakeTestHitter("Far", {-1.5f, 0, 7}, {0, 1.25f, 5.9f}, {7, 2.5f, 1.8f});
    near->target = {-1.f, 0, 4.8f};
    far->target = {1.f, 0, -4.8f};
    auto* animator = near->gameObject()->AddComponent<engine::Animator>();
    animator->set_runtimeAnimatorController(
        engine::Resources::Load<engine::AnimatorController>("Animators/PlayerController"));

    auto* hand = engine::GameObject::Create("Hand", near->transform());
    hand->transform()->set_localPosition({0.3f, 1.f, 0.3f});
    conductor = testing_support::FakeConductor::Make();
    conductor->referee = referee;
    conductor->playerHit = near;
    conductor->aiHit = far;
    ball = engine::Instantiate(*manager->ballPrefab)->GetComponent<TennisBall>();
    manager->currentBall = ball;
    conductor->ball = ball;
    ball->transform()->SetParent(hand->transform(), false);
    near->currentBall = ball;

    TennisBall::OnBounce.AddFunction([this](std::string layer) {
      const Vector3 p = ball->transform()->position();
      Say(fmt::format("bounce on {} near ({:.2f}, {:.2f}, {:.2f})", layer, p.x, p.y, p.z));
    });
    GameActions::OnTwoGroundBounces.AddFunction([this] {
      ++rallyEnds;
      Say("rally end");
    });
    GameActions::OnServiceHit.AddFunction([this] { Say("serve landed"); });
  }
  void Say(const std::string& line) {
    const std::string text = fmt::format("{:6.3f} s  {}", engine::Time::time(), line);
    std::printf("%s\n", text.c_str());
    lines.push_back(text);
  }
  void Serve() {
    auto* animator = near->GetComponent<engine::Animator>();
    animator->SetBool("goingToServe", true);
    Step(2);
    animator->SetTrigger("Serve");
  }
  // Steps until the rally ends (or time runs out), telling each strike.
  void PlayOut(double seconds, const std::function<void()>& eachFrame = nullptr) {
    int nearHits = 0, farHits = 0;
    for (double t = 0; t < seconds && rallyEnds == 0; t += kDt) {
      Step(1);
      if (near->executed != nearHits) Say(fmt::format("Near strikes ({})", nearHits = near->executed));
      if (far->executed != farHits) Say(fmt::format("Far strikes ({})", farHits = far->executed));
      if (eachFrame) eachFrame();
    }
  }

  ShotManager* manager = nullptr;
  DinkingManager* referee = nullptr;
  testing_support::FakeConductor* conductor = nullptr;
  TestHitter* near = nullptr;
  TestHitter* far = nullptr;
  TennisBall* ball = nullptr;
  int rallyEnds = 0;
  std::vector<std::string> lines;
};

TEST_F(HeadlessRallyTest, HittersVolleyUntilTheBallBouncesOut) {
  near->autoHits = 2;
  far->autoHits = 2;  // the far hitter misses its third ball
  Step(2);
  Serve();
  PlayOut(20.0);
  EXPECT_EQ(rallyEnds, 1);
  EXPECT_EQ(near->executed, 2);
  EXPECT_EQ(far->executed, 2);
  EXPECT_EQ(ball->LastHitBy(), near);  // judged from the last hitter
  EXPECT_FALSE(ball->canBeHit);
  // The serve went through the serve clip's strike event and recorded no hitter at first.
  EXPECT_EQ(near->swings.size(), 2u);
  int landed = 0;
  for (auto& l : lines) landed += l.find("serve landed") != std::string::npos;
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

TEST_F(HeadlessRallyTest, RefereeEndsTheRallyWhenThePlayerWalksIntoTheKitchen) {
  near->autoHits = 5;
  far->autoHits = 5;
  Step(2);
  Serve();
  bool walked = false;
  float walkedAt = -1.f, endedAt = -1.f;
  GameActions::OnTwoGroundBounces.AddFunction([&] { endedAt = engine::Time::time(); });
  PlayOut(20.0, [&] {
    // After the near hitter's first return, once its ball has flown past the far kitchen.
    if (!walked && near->executed == 1 && ball->transform()->position().z > 2.5f) {
      walked = true;
      walkedAt = engine::Time::time();
      near->transform()->set_position({0, 0, -1.5f});
      Say("Near walks into the kitchen");
    }
  });
  ASSERT_TRUE(walked);
  EXPECT_EQ(rallyEnds, 1);
  EXPECT_NEAR(endedAt - walkedAt, kDt, 1e-6);  // judged in the very next frame's referee step
  EXPECT_TRUE(ball->isMoving);  // the referee ended it, not the ball
  EXPECT_EQ(ball->numberCourtBounces, 0);
  EXPECT_FALSE(referee->HasBallBouncedInKitchen());
}

}  // namespace

/*
 * Exercises the idle and dink states directly, without the state machine activating them. The
 * fixture makes a player from its template and steps once; each test then fetches a state from the
 * player's children and calls Init with the player before Enter, Execute or OnAnimatorMove.
 * Results are read back from the animator's "randomIdle" parameter, the dink state's bounds and
 * its transform.
 */
#include <fmt/format.h>

#include <functional>
#include <set>
#include <string>

#include "content/Players.h"
#include "engine/anim/Animator.h"
#include "data/RuntimeVariables.h"
#include "players/DinkState.h"
#include "players/IdleState.h"
#include "players/Player.h"
#include "tests/support/TestRun.h"

namespace {

class SpareStatesTest : public testing_support::RunTest {
 protected:
  Player* player = nullptr;
  void SetUp() override {
    RunTest::SetUp();
    engine::GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
    auto made = engine::Instantiate(*engine::Resources::Load<engine::Template>(content::kPlayerTemplate));
    player = made->GetComponent<Player>();
    Step();
  }
};

// The two edge cases of the spare states, as a machine that activates them would meet them.
TEST_F(SpareStatesTest, EdgeCases) {
  // Each case boils its outcome down to one string, so a single comparison covers several values
  // and a failure prints them all.
  struct Case {
    const char* what;
    std::function<std::string()> run;
    std::string expected;
  };
  const Case cases[] = {
      {"IdleState at interval 0 picks a new idle at every physics step",
       [&] {
         auto* idle = player->GetComponentInChildren<IdleState>(true);
         idle->Init(player);
         idle->idleChangeInterval = 0;
         idle->idleAnimationCount = 3;
         std::set<int> seen;
         int picks = 0;
         for (int i = 0; i < 40; ++i) {
           // -1 lies outside the valid picks 0 to 2, so a step that wrote nothing is not counted,
           // even when the previous pick was valid. It would also enter the set as a fourth value
           // and break the expected 3.
           player->animator->SetInteger("randomIdle", -1);
           idle->Execute();
           const int v = player->animator->GetInteger("randomIdle");
           picks += v >= 0 && v < 3 ? 1 : 0;
           seen.insert(v);
         }
         return fmt::format("{} picks in 40 steps, {} idles seen", picks, seen.size());
       },
       "40 picks in 40 steps, 3 idles seen"},
      {"DinkState entered at x = 1 bounds its root motion to -1..3",
       [&] {
         auto* dink = player->GetComponentInChildren<DinkState>(true);
         dink->Init(player);
         // Placed before Enter, which takes the bounds from the current x: 1 - 2 = -1 and 1 + 2 =
         // 3.
         dink->transform()->set_position({1, 0, -5});
         dink->Enter();
         return fmt::format("{} .. {}", dink->leftBoundary, dink->rightBoundary);
       },
       "-1 .. 3"},
  };
  ASSERT_TRUE(player->animator);
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

// Without idles the pick is 0; a dink state that is not active leaves the pose alone.
TEST_F(SpareStatesTest, NoIdlesGiveZeroAndAnInactiveDinkNeverTurns) {
  auto* idle = player->GetComponentInChildren<IdleState>(true);
  idle->Init(player);
  idle->idleChangeInterval = 0;
  idle->idleAnimationCount = 0;
  // Starts at -1 so that the 0 read below must have been written by Execute.
  player->animator->SetInteger("randomIdle", -1);
  idle->Execute();
  EXPECT_EQ(player->animator->GetInteger("randomIdle"), 0);

  auto* dink = player->GetComponentInChildren<DinkState>(true);
  dink->Init(player);
  dink->Enter();
  // Entering and leaving again gives a state that has been set up but is no longer active when
  // OnAnimatorMove is called.
  dink->Exit();
  const engine::Quaternion turned = engine::math::Euler(0, 90, 0);
  dink->transform()->set_rotation(turned);
  dink->OnAnimatorMove();
  // The dot product of two equal unit quaternions is 1, so the quarter turn set above must have
  // been left as it was.
  EXPECT_NEAR(glm::dot(dink->transform()->rotation(), turned), 1.f, 1e-5f);
}

}  // namespace

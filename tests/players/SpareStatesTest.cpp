#include <set>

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

TEST_F(SpareStatesTest, IdlePicksAnIdleEveryStepAtIntervalZeroAndZeroWithoutIdles) {
  auto* idle = player->GetComponentInChildren<IdleState>(true);
  ASSERT_TRUE(idle && player->animator);
  idle->Init(player);  // as a machine that activates it would
  idle->idleChangeInterval = 0;
  idle->idleAnimationCount = 3;
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    player->animator->SetInteger("randomIdle", -1);
    idle->Execute();
    const int v = player->animator->GetInteger("randomIdle");
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  idle->idleAnimationCount = 0;
  idle->Execute();
  EXPECT_EQ(player->animator->GetInteger("randomIdle"), 0);
}

TEST_F(SpareStatesTest, DinkBoundsItsRootMotionAroundWhereItWasEnteredAndIsStillWhileInactive) {
  auto* dink = player->GetComponentInChildren<DinkState>(true);
  ASSERT_TRUE(dink);
  dink->Init(player);
  dink->transform()->set_position({1, 0, -5});
  dink->Enter();
  EXPECT_FLOAT_EQ(dink->leftBoundary, -1.f);
  EXPECT_FLOAT_EQ(dink->rightBoundary, 3.f);
  dink->Exit();
  // Not active in its machine: the root-motion step leaves the pose alone.
  const engine::Quaternion turned = engine::math::Euler(0, 90, 0);
  dink->transform()->set_rotation(turned);
  dink->OnAnimatorMove();
  EXPECT_NEAR(glm::dot(dink->transform()->rotation(), turned), 1.f, 1e-5f);
}

}  // namespace

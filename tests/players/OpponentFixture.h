#pragma once
#include <memory>
#include <vector>

#include "content/Opponent.h"
#include "content/Rally.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "data/RuntimeVariables.h"
#include "players/AIHitt.h"
#include "players/AiPlayer.h"
#include "players/NavMeshLocomotion.h"
#include "players/NavMeshService.h"
#include "players/OpponentKitchen.h"
#include "rally/DinkingManager.h"
#include "rally/GameActions.h"
#include "rally/HitterBase.h"
#include "rally/MatchConductor.h"
#include "rally/ShotManager.h"
#include "rally/StateMachine.h"
#include "rally/TennisBall.h"
#include "tests/support/FakeConductor.h"
#include "tests/support/TestRun.h"

namespace opponent_test {

using engine::Vector3;

// A real court's kitchen as six polygon points: the player's line from point 0 to point 5, the
// opponent's from point 2 to point 3, points 1 and 4 on the net.
class PolygonKitchen : public OpponentKitchen {
 public:
  PolygonKitchen() = default;
  std::vector<Vector3> corners{{-3.05f, 0, -2.13f}, {-3.05f, 0, 0}, {-3.05f, 0, 2.13f},
                               {3.05f, 0, 2.13f},   {3.05f, 0, 0},  {3.05f, 0, -2.13f}};
  bool bounced = false;
  engine::Ref<TennisBall> ball;

  bool HasBallBouncedInKitchen() const override { return bounced; }
  bool IsPointInKitchenBoundary(const Vector3& p) const override {
    bool inside = false;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
      const Vector3& a = corners[i];
      const Vector3& b = corners[(i + 1) % n];
      if ((p.z < b.z) != (p.z < a.z) && p.x < a.x + (p.z - a.z) * (b.x - a.x) / (b.z - a.z)) inside = !inside;
    }
    return inside;
  }
  bool IsBallInKitchenBoundary() const override {
    TennisBall* b = ball.get();
    return b && IsPointInKitchenBoundary(b->transform()->position());
  }
  bool Corner(int index, Vector3& out) const override {
    if (index < 0 || static_cast<size_t>(index) >= corners.size()) return false;
    out = corners[static_cast<size_t>(index)];
    return true;
  }
};

// The opponent's side of a match, headless: its walkable half, the run-time state, the court,
// a shot service with the ball template, and one opponent from its template.
class OpponentTest : public testing_support::RunTest {
 protected:
  AiPlayer* ai = nullptr;
  engine::NavMeshAgent* agent = nullptr;
  engine::Animator* animator = nullptr;
  NavMeshService* service = nullptr;
  NavMeshLocomotion* locomotion = nullptr;
  RuntimeVariables* runtime = nullptr;
  ShotManager* shots = nullptr;
  testing_support::FakeConductor* conductor = nullptr;

  void SetUp() override {
    RunTest::SetUp();
    engine::SceneManager::CreateScene("OpponentTest");
    content::BuildOpponentNavSurface();
    content::BuildCourtColliders();
    shots = content::BuildShotManager();
    runtime = engine::GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
    conductor = testing_support::FakeConductor::Make();
  }

  // An opponent whose hitter stands at spot facing the net.
  void MakeOpponent(const Vector3& spot) {
    auto tmpl = engine::Resources::Load<engine::Template>(content::kOpponentTemplate);
    ASSERT_TRUE(tmpl);
    ai = engine::Instantiate(tmpl)->GetComponent<AiPlayer>();
    ASSERT_TRUE(ai);
    ai->aiHit->transform()->SetPositionAndRotation(spot, engine::math::LookRotation(Vector3(0, 0, -1)));
    agent = ai->agent.get();
    animator = ai->animator.get();
    service = ai->aiHit->GetComponent<NavMeshService>();
    locomotion = ai->navMeshLocomotion.get();
    conductor->ai = ai;
  }

  TennisBall* BallInHand() {
    TennisBall* ball = shots->InstantiateBall(PlayerType::AI, nullptr, ai);
    conductor->ball = ball;
    return ball;
  }
  // A ball lying at a point, given to the opponent as the point's ball.
  TennisBall* LooseBall(const Vector3& at) {
    auto* ball = engine::Instantiate(*shots->ballPrefab)->GetComponent<TennisBall>();
    ball->transform()->set_position(at);
    shots->currentBall = ball;
    conductor->ball = ball;
    ai->SetCloneBall(ball);
    return ball;
  }

  Vector3 Where() const { return ai->aiHit->transform()->position(); }
  static float Flat(const Vector3& a, const Vector3& b) {
    return engine::math::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
  }
  bool Active(BaseStateName name) const { return ai->statemachine && ai->statemachine->GetBaseState(name); }
};

}  // namespace opponent_test

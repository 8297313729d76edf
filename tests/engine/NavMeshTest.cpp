#include <cmath>
#include <limits>

#include "engine/anim/AnimatorSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {

// The opponent's half and its run-off, as the match scene marks it.
class NavMeshTest : public RunTest {
 protected:
  NavMeshSurface* ground = nullptr;
  void SetUp() override {
    RunTest::SetUp();
    SceneManager::CreateScene("Test");
    ground = GameObject::Create("ground")->AddComponent<NavMeshSurface>();
    ground->SetQuadBounds(-8.0f, 8.0f, 0.3f, 10.0f);
  }
  NavMeshAgent* MakeAgent(const Vector3& at, float speed, float acceleration, float stopping) {
    GameObject* go = GameObject::Create("opponent");
    go->transform()->set_position(at);
    auto* a = go->AddComponent<NavMeshAgent>();
    a->speed = speed;
    a->acceleration = acceleration;
    a->stoppingDistance = stopping;
    a->updateRotation = false;
    return a;
  }
  static float FlatDistance(const Vector3& a, const Vector3& b) { return math::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)); }
};

TEST_F(NavMeshTest, BakesTheMarkedSurfacesAndSamplesOnThem) {
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(1.52f, 0.5f, 7.0f), &hit, 1.0f));
  EXPECT_NEAR(hit.position.x, 1.52f, 1e-3f);
  EXPECT_NEAR(hit.position.z, 7.0f, 1e-3f);
  EXPECT_FLOAT_EQ(hit.position.y, 0.0f);  // the exact floor, not the voxel's rounded top
  EXPECT_GT(Run::Get<NavMesh>().EnsureBaked()->polyCount(), 0);
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, -5), &hit, 1.0f));  // the player's half is not walkable
  EXPECT_FALSE(hit.hit);
  // The agent's radius keeps the mesh 0.35 m in from the marked edge.
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0.1f), &hit, 1.0f));
  EXPECT_GT(hit.position.z, 0.6f);
  EXPECT_LT(hit.position.z, 0.85f);
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

TEST_F(NavMeshTest, AgentSettlesAtTheStoppingDistance) {
  struct Case {
    float speed, acceleration, stopping;
    Vector3 from, to;
  };
  const Case cases[] = {
      {1.5f, 3.0f, 0.0f, {1.52f, 0, 7.0f}, {3.52f, 0, 7.0f}},  // the serve's side-step
      {1.5f, 3.0f, 0.0f, {1.52f, 0, 7.0f}, {0.0f, 0, 7.0f}},
      {5.0f, 8.0f, 0.0f, {0.0f, 0, 8.0f}, {-4.0f, 0, 3.0f}},
      {5.0f, 8.0f, 2.0f, {0.0f, 0, 8.0f}, {4.0f, 0, 3.0f}},
      {4.0f, 8.0f, 2.0f, {0.0f, 0, 8.0f}, {1.0f, 0, 7.5f}},  // already within the stopping distance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " stop " << c.stopping << " to " << c.to.x << "," << c.to.z);
    NavMeshAgent* a = MakeAgent(c.from, c.speed, c.acceleration, c.stopping);
    ASSERT_TRUE(a->SetDestination(c.to));
    float top = 0.0f, worstAccel = 0.0f;
    Vector3 lastV(0.0f);
    for (int i = 0; i < 64 * 8; ++i) {
      Step();
      top = std::max(top, math::Magnitude(a->velocity()));
      worstAccel = std::max(worstAccel, math::Distance(a->velocity(), lastV) * 64.0f);
      lastV = a->velocity();
    }
    float d = FlatDistance(a->transform()->position(), c.to);
    if (c.stopping == 0.0f) {
      EXPECT_LT(d, 0.01f);
    } else {
      EXPECT_NEAR(d, std::min(c.stopping, FlatDistance(c.from, c.to)), 0.1f);
    }
    EXPECT_LT(math::Magnitude(a->velocity()), 1e-4f);
    EXPECT_LE(top, c.speed + 1e-3f);
    EXPECT_LE(worstAccel, c.acceleration * 2.0f);  // the final settle may take up to one extra step of braking
    EXPECT_FLOAT_EQ(a->transform()->position().y, 0.0f);
    a->gameObject()->SetActive(false);
  }
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

TEST_F(NavMeshTest, SideStepTakesAboutTheTimeItsSpeedAndAccelerationGive) {
  NavMeshAgent* a = MakeAgent({1.52f, 0, 7.0f}, 1.5f, 3.0f, 0.0f);
  ASSERT_TRUE(a->SetDestination({3.52f, 0, 7.0f}));
  int frames = 0;
  while (FlatDistance(a->transform()->position(), {3.52f, 0, 7.0f}) > 0.1f && frames < 64 * 10) {
    Step();
    ++frames;
  }
  // 0.5 s to reach 1.5 m/s over 0.375 m, then 1.625 m at full speed: about 1.58 s to the spot.
  EXPECT_NEAR(frames / 64.0, 1.58, 0.15);
}

TEST_F(NavMeshTest, SetVelocityOverridesOneUpdateAndKeepsTheDestination) {
  NavMeshAgent* a = MakeAgent({0, 0, 5.0f}, 5.0f, 8.0f, 0.0f);
  ASSERT_TRUE(a->SetDestination({0, 0, 9.0f}));
  Step(10);
  Vector3 before = a->transform()->position();
  a->set_velocity(Vector3(0, 0, -5.0f));  // the back-pedal kick
  Step();
  EXPECT_NEAR(a->transform()->position().z, before.z - 5.0f / 64, 1e-4f);
  EXPECT_NEAR(a->velocity().z, -5.0f, 1e-3f);
  EXPECT_NEAR(a->destination().z, 9.0f, 1e-3f);
  Step();  // steering resumes from the kick, limited by the acceleration
  EXPECT_NEAR(a->velocity().z, -5.0f + 8.0f / 64, 1e-3f);
  RunSeconds(5.0);
  EXPECT_LT(FlatDistance(a->transform()->position(), {0, 0, 9.0f}), 0.01f);
}

TEST_F(NavMeshTest, PlacingTheObjectWarpsTheAgent) {
  NavMeshAgent* a = MakeAgent({0, 0, 8.0f}, 5.0f, 8.0f, 0.0f);
  ASSERT_TRUE(a->SetDestination({4, 0, 8.0f}));
  Step(20);
  ASSERT_GT(math::Magnitude(a->velocity()), 1.0f);
  a->transform()->set_position(Vector3(-1.52f, 0, 7.0f));  // the conductor places it at a serve spot
  Step();
  EXPECT_LT(a->transform()->position().x, -1.52f + 8.0f / 64 / 64 + 1e-3f);  // it starts again from rest there
  EXPECT_NEAR(a->transform()->position().z, 7.0f, 0.01f);
  EXPECT_NEAR(a->destination().x, 4.0f, 1e-3f);
  RunSeconds(4.0);
  EXPECT_LT(FlatDistance(a->transform()->position(), {4, 0, 8.0f}), 0.01f);

  // A rotation write is not a placement: the agent keeps its speed.
  ASSERT_TRUE(a->SetDestination({-4, 0, 8.0f}));
  Step(20);
  float speedBefore = math::Magnitude(a->velocity());
  a->transform()->set_rotation(math::Euler(0, 90, 0));
  Step();
  EXPECT_GE(math::Magnitude(a->velocity()), speedBefore - 1e-3f);
  EXPECT_NEAR(math::Angle(a->transform()->rotation(), math::Euler(0, 90, 0)), 0.0f, 1e-3f);  // rotation updates off

  a->transform()->set_position(Vector3(0, 0, -6.0f));  // far off the mesh
  Step();
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({0, 0, 5}));
  EXPECT_EQ(log->Count("NavMeshAgent 'opponent': SetDestination needs an agent placed on a navigation mesh"), 1);
}

TEST_F(NavMeshTest, InactiveOrDisabledAgentFailsWithAClearError) {
  NavMeshAgent* a = MakeAgent({0, 0, 8.0f}, 5.0f, 8.0f, 0.0f);
  a->set_enabled(false);
  EXPECT_FALSE(a->isActiveAndEnabled());
  EXPECT_FALSE(a->SetDestination({2, 0, 8}));
  a->set_enabled(true);
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(a->SetDestination({2, 0, 8}));
  EXPECT_EQ(log->Count("NavMeshAgent 'opponent': SetDestination needs an active and enabled agent"), 2);
  Step(10);
  EXPECT_EQ(a->transform()->position(), Vector3(0, 0, 8.0f));
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(a->SetDestination({2, 0, 8}));
  EXPECT_FALSE(a->SetDestination({0, 0, -30}));
  EXPECT_EQ(log->Count("NavMeshAgent 'opponent': the destination (0.00, 0.00, -30.00) is off the navigation mesh"), 1);
  EXPECT_NEAR(a->destination().x, 2.0f, 1e-3f);  // a failed call keeps the destination it had
}

TEST_F(NavMeshTest, BadTuningStandsStillInsteadOfBreaking) {
  NavMeshAgent* a = MakeAgent({0, 0, 8.0f}, std::nanf(""), -3.0f, std::numeric_limits<float>::infinity());
  ASSERT_TRUE(a->SetDestination({2, 0, 8}));
  a->set_velocity(Vector3(std::nanf(""), 0, 0));  // ignored
  Step(30);
  EXPECT_EQ(a->transform()->position(), Vector3(0, 0, 8.0f));
  a->speed = 4.0f;
  a->acceleration = 8.0f;
  a->stoppingDistance = -1.0f;
  RunSeconds(3.0);
  EXPECT_LT(FlatDistance(a->transform()->position(), {2, 0, 8}), 0.01f);
}

TEST_F(NavMeshTest, PathsGoAroundABoxAndTheAgentTurnsWhenAsked) {
  GameObject* box = GameObject::Create("box");
  box->transform()->set_position(Vector3(0, 0.5f, 5.0f));
  auto* s = box->AddComponent<NavMeshSurface>();
  s->shape = NavMeshSurface::Shape::Box;
  s->size = Vector3(4.0f, 1.0f, 1.0f);  // too tall to climb: a wall across the middle
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 3}, {0, 0, 7}, &path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_GE(path.corners.size(), 3u);

  NavMeshAgent* a = MakeAgent({0, 0, 3}, 5.0f, 8.0f, 0.0f);
  a->updateRotation = true;
  a->angularSpeed = 720.0f;
  ASSERT_TRUE(a->SetDestination({0, 0, 7}));
  float closest = 10.0f;
  for (int i = 0; i < 64 * 5; ++i) {
    Step();
    Vector3 p = a->transform()->position();
    float dx = std::max(0.0f, std::fabs(p.x) - 2.0f), dz = std::max(0.0f, std::fabs(p.z - 5.0f) - 0.5f);
    closest = std::min(closest, std::sqrt(dx * dx + dz * dz));
    if (i == 20) {
      Vector3 f = a->transform()->forward(), v = math::Normalized(a->velocity());
      EXPECT_GT(glm::dot(f, v), 0.9f);  // turned towards its motion
    }
  }
  EXPECT_LT(FlatDistance(a->transform()->position(), {0, 0, 7}), 0.01f);
  EXPECT_GE(closest, 0.3f);
}

TEST_F(NavMeshTest, BakesOnlyWhenTheSurfacesChange) {
  ASSERT_TRUE(Run::Get<NavMesh>().EnsureBaked());
  Step(3);
  EXPECT_EQ(Run::Get<NavMesh>().bakeCount(), 1);
  // The same ground marked again (a scene reload): the mesh is kept.
  ground->gameObject()->SetActive(false);
  auto* again = GameObject::Create("ground2")->AddComponent<NavMeshSurface>();
  again->SetQuadBounds(-8.0f, 8.0f, 0.3f, 10.0f);
  Step();
  EXPECT_EQ(Run::Get<NavMesh>().bakeCount(), 1);
  again->transform()->set_position(Vector3(0, 0, -5.0f));  // moved: baked anew
  Step();
  EXPECT_EQ(Run::Get<NavMesh>().bakeCount(), 2);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, -2.0f), &hit, 0.5f));
  again->set_enabled(false);  // nothing walkable left
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, -2.0f), &hit, 0.5f));
  again->set_enabled(true);
  Step();
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, -2.0f), &hit, 0.5f));
  // Marked for destruction, it is off the mesh at once, not only once it is gone.
  Destroy(again);
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, -2.0f), &hit, 0.5f));
  Step();
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, -2.0f), &hit, 0.5f));
  EXPECT_LT(NavMesh::kOrder, AnimatorSystem::kOrder);  // agents move before the animators read them
}

// A bake kept ahead of time (as an editor keeps a scene's mesh) stands in for Recast only on the very
// ground, bit for bit, and the very settings it was baked from, and gives what Recast's bake gave.
TEST_F(NavMeshTest, AKeptBakeIsTakenOnlyForTheVeryGroundItWasBakedFrom) {
  NavMesh& nav = Run::Get<NavMesh>();
  const NavMeshData* baked = nav.EnsureBaked();
  ASSERT_TRUE(baked);
  const std::vector<unsigned char> tile = baked->tile();
  const int polys = baked->polyCount();
  NavMeshPath fresh;
  ASSERT_TRUE(NavMesh::CalculatePath({-6.0f, 0, 2.0f}, {6.0f, 0, 9.0f}, &fresh));
  NavMesh::KeepBake({ground->Triangles(), nav.buildSettings(), tile});

  ground->transform()->set_position(Vector3(0, 0, -5.0f));  // other ground: Recast bakes it
  Step();
  EXPECT_EQ(nav.bakeCount(), 2);
  EXPECT_EQ(nav.keptBakesTaken(), 0);
  ground->transform()->set_position(Vector3(0));  // the kept ground again: its tile is taken
  Step();
  EXPECT_EQ(nav.bakeCount(), 3);
  EXPECT_EQ(nav.keptBakesTaken(), 1);
  ASSERT_TRUE(nav.EnsureBaked());
  EXPECT_EQ(nav.EnsureBaked()->tile(), tile);
  EXPECT_EQ(nav.EnsureBaked()->polyCount(), polys);
  NavMeshPath kept;
  ASSERT_TRUE(NavMesh::CalculatePath({-6.0f, 0, 2.0f}, {6.0f, 0, 9.0f}, &kept));
  EXPECT_EQ(kept.corners, fresh.corners);
  EXPECT_EQ(kept.status, fresh.status);

  ground->transform()->set_position(Vector3(0, 0, 0.001f));  // a millimetre off is other ground
  Step();
  EXPECT_EQ(nav.keptBakesTaken(), 1);
  NavMeshBuildSettings wider = nav.buildSettings();
  wider.agentRadius = 0.5f;
  ground->transform()->set_position(Vector3(0));
  nav.set_buildSettings(wider);  // the kept ground baked for another agent: Recast bakes it
  Step();
  EXPECT_EQ(nav.keptBakesTaken(), 1);
  EXPECT_EQ(nav.bakeCount(), 5);
  EXPECT_EQ(log->Count(LogType::Warning), 0);

  // A kept tile Detour will not take: said, and Recast bakes the ground instead.
  std::vector<unsigned char> broken = tile;
  broken[0] ^= 0xff;
  NavMesh::KeepBake({ground->Triangles(), wider, broken});
  ground->transform()->set_position(Vector3(0, 0, -5.0f));
  Step();
  ground->transform()->set_position(Vector3(0));
  Step();
  EXPECT_EQ(nav.keptBakesTaken(), 1);
  EXPECT_EQ(nav.bakeCount(), 7);
  EXPECT_EQ(log->Count(LogType::Warning), 1);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 5.0f), &hit, 0.5f));
  NavMesh::ClearKeptBakes();
}

// The agent keeps where its destination lies on the mesh between frames: a new destination while
// walking, and a wall baked in on the kept one, must both be walked to.
TEST_F(NavMeshTest, ANewDestinationAndAWallOnTheOldOneAreWalkedTo) {
  NavMeshAgent* a = MakeAgent({0, 0, 3}, 5.0f, 8.0f, 0.0f);
  ASSERT_TRUE(a->SetDestination({4, 0, 3}));
  Step(10);
  ASSERT_TRUE(a->SetDestination({-4, 0, 3}));
  RunSeconds(3.0);
  EXPECT_LT(FlatDistance(a->transform()->position(), {-4, 0, 3}), 0.01f);

  ASSERT_TRUE(a->SetDestination({-4, 0, 8}));
  Step(5);
  GameObject* box = GameObject::Create("box");
  box->transform()->set_position(Vector3(-4, 0.5f, 8.0f));
  auto* wall = box->AddComponent<NavMeshSurface>();
  wall->shape = NavMeshSurface::Shape::Box;
  wall->size = Vector3(2.0f, 1.0f, 2.0f);  // too tall to climb, over the destination
  RunSeconds(3.0);
  EXPECT_EQ(Run::Get<NavMesh>().bakeCount(), 2);
  EXPECT_NE(a->pathStatus(), NavMeshPathStatus::PathInvalid);
  const Vector3 p = a->transform()->position();
  EXPECT_GT(std::max(std::fabs(p.x + 4.0f), std::fabs(p.z - 8.0f)), 1.0f);  // beside the box, not in it
  EXPECT_LT(FlatDistance(p, {-4, 0, 8}), 2.0f);
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

// The path to a destination is planned when first asked for: what the agent is asked about
// is always the path to its latest destination from where it stands.
TEST_F(NavMeshTest, ThePathAskedForLeadsToTheLatestDestination) {
  NavMeshAgent* a = MakeAgent({0, 0, 3}, 5.0f, 8.0f, 0.0f);
  ASSERT_TRUE(a->SetDestination({4, 0, 3}));
  ASSERT_TRUE(a->SetDestination({-4, 0, 8}));
  ASSERT_FALSE(a->pathCorners().empty());
  EXPECT_LT(FlatDistance(a->pathCorners().front(), {0, 0, 3}), 0.01f);
  EXPECT_LT(FlatDistance(a->pathCorners().back(), {-4, 0, 8}), 0.01f);
  EXPECT_NEAR(a->remainingDistance(), std::sqrt(16.0f + 25.0f), 0.01f);
  Step(10);
  const Vector3 at = a->transform()->position();
  // Part of the way walked: the path asked for leads on from where the agent stands now.
  ASSERT_GT(FlatDistance(at, {0, 0, 3}), 0.05f);
  EXPECT_LT(FlatDistance(a->pathCorners().front(), at), 0.01f);
  EXPECT_NEAR(a->remainingDistance(), FlatDistance(at, {-4, 0, 8}), 0.01f);
  ASSERT_TRUE(a->SetDestination({4, 0, 3}));
  EXPECT_LT(FlatDistance(a->pathCorners().front(), at), 0.01f);
  EXPECT_LT(FlatDistance(a->pathCorners().back(), {4, 0, 3}), 0.01f);
  RunSeconds(4.0);
  EXPECT_LT(FlatDistance(a->transform()->position(), {4, 0, 3}), 0.01f);
  EXPECT_EQ(log->Count(LogType::Error), 0);
}

TEST_F(NavMeshTest, UnreachableSpotGivesAPartialPathAndTheAgentStopsShort) {
  GameObject* island = GameObject::Create("island");
  island->transform()->set_position(Vector3(0, 0, 14.0f));
  island->AddComponent<NavMeshSurface>()->size = Vector3(2.0f, 0.0f, 2.0f);
  NavMeshAgent* a = MakeAgent({0, 0, 8}, 5.0f, 8.0f, 0.0f);
  ASSERT_TRUE(a->SetDestination({0, 0, 14}));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  RunSeconds(4.0);
  EXPECT_GT(FlatDistance(a->transform()->position(), {0, 0, 14}), 3.0f);
  EXPECT_LT(a->transform()->position().z, 10.0f);
}

}  // namespace

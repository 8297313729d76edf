#include "engine/Engine.h"
#include "players/AiAim.h"
#include "tests/support/TestRun.h"

using engine::Vector3;

namespace {

class AiAimTest : public testing_support::RunTest {
 protected:
  AiAim* aim = nullptr;
  void SetUp() override {
    RunTest::SetUp();
    engine::SceneManager::CreateScene("AiAimTest");
    aim = engine::GameObject::Create("AiAim")->AddComponent<AiAim>();
  }
};

TEST_F(AiAimTest, RingAndTargetIndexWrap) {
  aim->transform()->set_position(Vector3(1, 0, 4));
  Step();
  ASSERT_TRUE(aim->WorldPoints());
  ASSERT_EQ(aim->WorldPoints()->size(), 5u);
  EXPECT_NEAR(aim->GetPoint(0).x, 3.f, 1e-5f);
  EXPECT_NEAR(aim->GetPoint(0).z, 4.f, 1e-5f);
  // Point 1 is 72 degrees round in the local x-y plane.
  EXPECT_NEAR(aim->GetPoint(1).y, 2.f * std::sin(72.f * engine::math::Deg2Rad), 1e-4f);
  EXPECT_EQ(aim->GetPoint(5), Vector3(0));

  struct Case {
    int index, wrapped;
  };
  for (const Case c : {Case{7, 2}, Case{-1, 4}, Case{-6, 4}, Case{0, 0}, Case{12, 2}}) {
    SCOPED_TRACE(c.index);
    aim->SetTargetIndex(c.index);
    EXPECT_EQ(aim->CurrentTargetIndex(), c.wrapped);
    EXPECT_EQ(aim->TargetPoint(), aim->GetPoint(c.wrapped));
    EXPECT_EQ(aim->GetTargetByIndex(c.index), aim->GetPoint(c.wrapped));
    EXPECT_EQ(aim->GetPlayerTargetPosition(c.index).y, 0.f);
  }
  EXPECT_EQ(aim->GetClosestPointIndex(Vector3(3, 0, 4.1f)), 0);
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

// A marker at rest keeps its ring; any change of what the ring is made from shows at the next
// frame, the marker's parent moving it included.
TEST_F(AiAimTest, TheRingFollowsEveryChangeOfItsMakings) {
  auto* holder = engine::GameObject::Create("Holder")->transform();
  aim->transform()->SetParent(holder, false);
  Step(2);
  const Vector3 first = aim->GetPoint(0);
  EXPECT_NEAR(first.x, 2.f, 1e-5f);
  struct Case {
    const char* what;
    void (*change)(AiAim*, engine::Transform*);
    Vector3 point0;
  };
  const Case cases[] = {
      {"parent moved", [](AiAim*, engine::Transform* h) { h->set_position({0, 0, 3}); }, {2, 0, 3}},
      {"radius", [](AiAim* a, engine::Transform*) { a->radius = 1.f; }, {1, 0, 3}},
      {"turned", [](AiAim* a, engine::Transform*) { a->transform()->set_localRotation(engine::math::Euler({0, 90, 0})); },
       {0, 0, 2}},
      {"start angle", [](AiAim* a, engine::Transform*) { a->startAngle = 90.f; }, {0, 1, 3}},
  };
  for (const Case& c : cases) {
    c.change(aim, holder);
    Step();
    const Vector3 p = aim->GetPoint(0);
    EXPECT_NEAR(p.x, c.point0.x, 1e-4f) << c.what;
    EXPECT_NEAR(p.y, c.point0.y, 1e-4f) << c.what;
    EXPECT_NEAR(p.z, c.point0.z, 1e-4f) << c.what;
  }
  aim->numberOfPoints = 8;
  Step();
  EXPECT_EQ(aim->WorldPoints()->size(), 8u);
}

TEST_F(AiAimTest, HiddenMarkerKeepsItsRingUntilShown) {
  Step();
  aim->gameObject()->SetActive(false);
  aim->transform()->set_position(Vector3(0, 0, 5));
  Step(3);
  EXPECT_NEAR(aim->GetPoint(0).z, 0.f, 1e-5f);
  aim->gameObject()->SetActive(true);
  Step();
  EXPECT_NEAR(aim->GetPoint(0).z, 5.f, 1e-5f);
}

TEST_F(AiAimTest, QueriesBeforeAnyRing) {
  aim->gameObject()->SetActive(false);
  EXPECT_EQ(aim->GetClosestPointIndex(Vector3(1, 0, 0)), -1);
  EXPECT_EQ(aim->GetClosestPoint(Vector3(1, 0, 0)), Vector3(0));
  EXPECT_EQ(aim->GetTargetByIndex(0), Vector3(0));
  EXPECT_TRUE(log->Has(engine::LogType::Error, "WorldPoints is null!"));
}

TEST_F(AiAimTest, BadCountsNeverBreakTheRing) {
  // Unchecked data: an empty and a negative ring are empty, not a fault.
  for (int count : {0, -4}) {
    aim->numberOfPoints = count;
    aim->BuildRing();
    EXPECT_TRUE(aim->WorldPoints()->empty());
    EXPECT_EQ(aim->GetTargetByIndex(3), Vector3(0));
  }
  EXPECT_EQ(log->Count("WorldPoints array is empty!"), 2);
  // The editor's rules applied at load.
  aim->numberOfPoints = -4;
  aim->radius = -1.f;
  aim->pointSize = 0.f;
  aim->planeNormal = Vector3(0);
  aim->OnValidate();
  EXPECT_EQ(aim->numberOfPoints, 3);
  EXPECT_FLOAT_EQ(aim->radius, AiAim::kMinRadius);
  EXPECT_FLOAT_EQ(aim->pointSize, AiAim::kMinPointSize);
  EXPECT_EQ(aim->planeNormal, Vector3(0, 0, 1));
  aim->planeNormal = Vector3(0, 3, 0);
  aim->OnValidate();
  EXPECT_EQ(aim->planeNormal, Vector3(0, 1, 0));
  // A ring laid on the ground plane: every point at the marker's height.
  aim->use3D = true;
  aim->BuildRing();
  for (const Vector3& p : *aim->WorldPoints()) EXPECT_NEAR(p.y, 0.f, 1e-5f);
}

}  // namespace

namespace {
// A ring asked for from a broken data file stays small enough to build every frame.
TEST_F(AiAimTest, WildRingSizesAreHeldToTheirLimits) {
  aim->numberOfPoints = 100000000;
  aim->radius = 1e30f;
  aim->OnValidate();
  Step();
  ASSERT_TRUE(aim->WorldPoints());
  EXPECT_EQ(aim->WorldPoints()->size(), static_cast<size_t>(AiAim::kMaxPoints));
  EXPECT_EQ(aim->radius, AiAim::kMaxRadius);
}
}  // namespace

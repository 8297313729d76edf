#include "engine/core/Transform.h"

#include <cmath>
#include <cstring>

#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
class TransformTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    SceneManager::CreateScene("Test");
  }
};

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

// World poses are remembered between changes: every change of the object, of a parent at any
// depth or of the parenting itself must show at once in the child's world pose.
TEST_F(TransformTest, WorldPoseFollowsEveryChangeUpTheChain) {
  auto* top = GameObject::Create("top")->transform();
  auto* mid = GameObject::Create("mid", top)->transform();
  auto* leaf = GameObject::Create("leaf", mid)->transform();
  leaf->set_localPosition({0, 0, 1});
  ExpectNear(leaf->position(), {0, 0, 1});
  top->set_position({5, 0, 0});
  ExpectNear(leaf->position(), {5, 0, 1});
  mid->set_localRotation(math::Euler({0, 90, 0}));
  ExpectNear(leaf->position(), {6, 0, 0});
  ExpectNear(leaf->forward(), {1, 0, 0});
  top->set_localScale(Vector3(2));
  ExpectNear(leaf->position(), {7, 0, 0});
  ExpectNear(mid->InverseTransformPoint({7, 0, 0}), {0, 0, 1});

  auto* other = GameObject::Create("other")->transform();
  other->set_position({0, 10, 0});
  leaf->SetParent(other, false);
  ExpectNear(leaf->position(), {0, 10, 1});
  ExpectNear(leaf->forward(), {0, 0, 1});
  leaf->SetParent(mid, true);
  ExpectNear(leaf->position(), {0, 10, 1});
  top->set_position({0, 0, 0});
  ExpectNear(leaf->position(), {-5, 10, 1});
}

TEST_F(TransformTest, OnlyARealChangeMovesTheVersions) {
  auto* parent = GameObject::Create("parent")->transform();
  auto* child = GameObject::Create("child", parent)->transform();
  parent->set_localPosition({1, 2, 3});
  const auto parentVersion = parent->version(), childVersion = child->version();
  const auto changes = Transform::changeCount();
  parent->set_localPosition({1, 2, 3});
  parent->set_localRotation(parent->localRotation());
  parent->set_localScale(parent->localScale());
  EXPECT_EQ(parent->version(), parentVersion);
  EXPECT_EQ(child->version(), childVersion);
  EXPECT_EQ(Transform::changeCount(), changes);
  parent->set_localPosition({1, 2, 4});
  EXPECT_NE(parent->version(), parentVersion);
  EXPECT_NE(child->version(), childVersion);
  ExpectNear(child->position(), {1, 2, 4});
}

// A change tells nothing new to what moved since its versions were last read, so a run of
// changes that nobody reads between must still show to every reader afterwards, however it read.
TEST_F(TransformTest, ChangesUnreadBetweenStillShowToEveryReader) {
  auto* top = GameObject::Create("top")->transform();
  auto* mid = GameObject::Create("mid", top)->transform();
  auto* leaf = GameObject::Create("leaf", mid)->transform();
  leaf->set_localPosition({0, 0, 1});
  top->set_position({1, 0, 0});
  top->set_position({2, 0, 0});
  ExpectNear(leaf->position(), {2, 0, 1});
  // Read through the world pose alone, then moved twice more.
  top->set_position({3, 0, 0});
  ExpectNear(leaf->position(), {3, 0, 1});
  top->set_position({4, 0, 0});
  top->set_localRotation(math::Euler({0, 90, 0}));
  ExpectNear(leaf->position(), {5, 0, 0});
  ExpectNear(leaf->forward(), {1, 0, 0});
  // Read through the version alone: the leaf's pose is not worked out between.
  const auto before = leaf->version();
  top->set_position({6, 0, 0});
  const auto once = leaf->version();
  EXPECT_NE(once, before);
  top->set_position({7, 0, 0});
  EXPECT_NE(leaf->version(), once);
  // A part of the tree moved by itself, then the whole again.
  mid->set_localPosition({0, 1, 0});
  const auto midVersion = mid->version();
  top->set_position({8, 0, 0});
  EXPECT_NE(mid->version(), midVersion);
  ExpectNear(leaf->position(), {9, 1, 0});
  // Read through the middle's matrix alone, and through its turn alone.
  top->set_position({10, 0, 0});
  ExpectNear(mid->TransformPoint({0, 0, 1}), {11, 1, 0});
  top->set_position({11, 0, 0});
  ExpectNear(mid->TransformPoint({0, 0, 1}), {12, 1, 0});
  top->set_localRotation(math::Identity);
  ExpectNear(mid->forward(), {0, 0, 1});
  top->set_localRotation(math::Euler({0, 90, 0}));
  ExpectNear(mid->forward(), {1, 0, 0});
}

// Physics resyncs its bodies only when a transform carrying a collider (or one above it) moved:
// a collider below a transform that moved unread must count, however it came there.
TEST_F(TransformTest, ColliderCountMovesForEveryColliderBelowAMovedTransform) {
  struct Case {
    const char* what;
    bool carrier;
    bool markedLate;
    bool attachedLate;
  };
  const Case cases[] = {
      {"nothing below carries a collider", false, false, false},
      {"a collider carried from the start", true, false, false},
      {"a collider put on after the first move", true, true, false},
      {"a carrier attached after the first move", true, false, true},
  };
  for (const Case& c : cases) {
    auto* top = GameObject::Create("top")->transform();
    auto* body = GameObject::Create("body", top)->transform();
    auto* hand = GameObject::Create("hand", c.attachedLate ? nullptr : body)->transform();
    GameObject::Create("finger", hand);
    if (c.carrier && !c.markedLate) hand->MarkCarriesCollider();
    top->set_position({1, 0, 0});
    if (c.markedLate) hand->MarkCarriesCollider();
    if (c.attachedLate) hand->SetParent(body, false);
    for (float x : {2.f, 3.f}) {
      const auto colliders = Transform::colliderChangeCount(), changes = Transform::changeCount();
      top->set_position({x, 0, 0});
      EXPECT_EQ(Transform::colliderChangeCount() != colliders, c.carrier) << c.what << " at " << x;
      EXPECT_NE(Transform::changeCount(), changes) << c.what;
    }
    ExpectNear(hand->position(), {3, 0, 0});
  }
}

// The physics write-back places bodies with one call: under a turned, scaled parent the object and
// its children must land on the asked world pose, and a change of either part alone must show.
TEST_F(TransformTest, PositionAndRotationTogetherLandTheWorldPoseAndMoveTheSubtree) {
  auto* parent = GameObject::Create("parent")->transform();
  parent->set_position({1, 0, 0});
  parent->set_localRotation(math::Euler({0, 90, 0}));
  parent->set_localScale(Vector3(2));
  auto* body = GameObject::Create("body", parent)->transform();
  auto* hand = GameObject::Create("hand", body)->transform();
  hand->set_localPosition({0, 0, 1});

  const Quaternion turn = math::Euler({0, 180, 0});
  body->SetPositionAndRotation({3, 1, 2}, turn);
  ExpectNear(body->position(), {3, 1, 2});
  EXPECT_NEAR(std::fabs(glm::dot(body->rotation(), turn)), 1.f, 1e-5f);
  ExpectNear(hand->position(), {3, 1, 0});

  struct Case {
    const char* what;
    Vector3 position;
    Quaternion rotation;
    bool moves;
  };
  const Case cases[] = {
      {"the same pose again", body->position(), body->rotation(), false},
      {"a turn alone", body->position(), math::Euler({0, 90, 0}), true},
      {"a move alone", {4, 1, 2}, math::Euler({0, 90, 0}), true},
  };
  for (const Case& c : cases) {
    const auto bodyVersion = body->version(), handVersion = hand->version();
    body->SetPositionAndRotation(c.position, c.rotation);
    EXPECT_EQ(body->version() != bodyVersion, c.moves) << c.what;
    EXPECT_EQ(hand->version() != handVersion, c.moves) << c.what;
  }
  ExpectNear(body->position(), {4, 1, 2});
  ExpectNear(hand->position(), {6, 1, 2});
}

// Euler turns skip the sine and cosine for angles of exactly +0; every angle must still give the
// very bits of the full product, signed zeros and the tiniest angles included.
TEST(EulerTurn, MatchesTheFullProductBitForBit) {
  auto full = [](float x, float y, float z) {
    return glm::angleAxis(y * math::Deg2Rad, math::Up) * glm::angleAxis(x * math::Deg2Rad, math::Right) *
           glm::angleAxis(z * math::Deg2Rad, math::Forward);
  };
  const float angles[] = {0.f, -0.f, 1e-44f, -1e-44f, 8.f, -160.f, 90.f, 180.f, 359.9f};
  for (float x : angles)
    for (float y : angles)
      for (float z : angles) {
        const Quaternion a = math::Euler(x, y, z), b = full(x, y, z);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << x << " " << y << " " << z;
      }
}

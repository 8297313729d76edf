#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactHandler.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestRun.h"

using namespace engine;

namespace {

constexpr int kFloor = 8;
constexpr int kWall = 10;
constexpr int kBall = 11;
constexpr int kZone = 12;

class PhysicsTest : public testing_support::RunTest {
 protected:
  BoxCollider* Box(const char* name, Vector3 pos, Vector3 size, int layer, bool trigger = false) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(pos);
    go->set_layer(layer);
    auto* b = go->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }
  SphereCollider* Sphere(const char* name, Vector3 pos, float radius, int layer) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(pos);
    go->set_layer(layer);
    auto* s = go->AddComponent<SphereCollider>();
    s->radius = radius;
    return s;
  }
};

// Writes every notice it hears as "kind:other".
class Recorder : public Behaviour, public ContactHandler {
 public:
  std::vector<std::string> heard;
  void OnTriggerEnter(Collider* o) override { heard.push_back("enter:" + o->name()); }
  void OnTriggerStay(Collider* o) override { heard.push_back("stay:" + o->name()); }
  void OnTriggerExit(Collider* o) override { heard.push_back("exit:" + o->name()); }
  void OnCollisionEnter(const Collision& c) override { heard.push_back("hit:" + c.collider->name()); }
  void OnCollisionStay(const Collision& c) override { heard.push_back("touch:" + c.collider->name()); }
  void OnCollisionExit(const Collision& c) override { heard.push_back("left:" + c.collider->name()); }
  int Count(const std::string& s) const {
    int n = 0;
    for (auto& h : heard) n += h == s;
    return n;
  }
};

TEST_F(PhysicsTest, SphereCastFindsClosestSolidSurfaceOnTheMask) {
  auto* court = Box("Court", {0, 0.06f, 0}, {10, 0.1f, 10}, kFloor);
  Box("Zone", {0.5f, 1.f, 1.f}, {2, 0.5f, 2}, kZone, true);  // triggers are never hit
  Box("Wall", {0, 1, -8}, {10, 4, 0.2f}, kWall);
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0.5f, 2, 1}, 0.037f, {0, -1, 0}, hit, 3.f, LayerMask(Physics::AllLayers)));
  EXPECT_EQ(hit.collider, court);
  EXPECT_NEAR(hit.point.y, 0.11f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
  EXPECT_NEAR(hit.distance, 2.f - 0.11f - 0.037f, 2e-3f);
  EXPECT_EQ(hit.gameObject()->layer(), kFloor);
  EXPECT_FALSE(Physics::SphereCast({0.5f, 2, 1}, 0.037f, {0, -1, 0}, hit, 3.f, LayerMask(LayerMask::Bit(kWall))));
  // Too short to reach.
  EXPECT_FALSE(Physics::SphereCast({0.5f, 2, 1}, 0.037f, {0, -1, 0}, hit, 1.f, LayerMask(Physics::AllLayers)));
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, -1}, hit, 20.f));
  EXPECT_NEAR(hit.point.z, -7.9f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, 1.f, 1e-4f);

  // Two boxes across the cast's path: the nearer is hit, whichever joined the world first.
  auto* first = Box("First", {20, 0, 0}, {2, 0.2f, 2}, kWall);
  auto* second = Box("Second", {20, 1, 0}, {2, 0.2f, 2}, kWall);
  ASSERT_TRUE(Physics::SphereCast({20, 3, 0}, 0.05f, {0, -1, 0}, hit, 5.f, LayerMask(LayerMask::Bit(kWall))));
  EXPECT_EQ(hit.collider, second);
  EXPECT_NEAR(hit.point.y, 1.1f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({20, 3, 0.5f}, {0, -1, 0}, hit, 5.f, LayerMask(LayerMask::Bit(kWall))));
  EXPECT_EQ(hit.collider, second);
  second->transform()->set_position({20, -1, 0});
  ASSERT_TRUE(Physics::SphereCast({20, 3, 0}, 0.05f, {0, -1, 0}, hit, 5.f, LayerMask(LayerMask::Bit(kWall))));
  EXPECT_EQ(hit.collider, first);
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({20, 3, 0.5f}, {0, -1, 0}, hit, 5.f, LayerMask(LayerMask::Bit(kWall))));
  EXPECT_EQ(hit.collider, first);
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);

  // Moved to another layer (seen at the next step), the box is hit only on that layer's mask; one
  // added is hit at once.
  first->gameObject()->set_layer(kFloor);
  Step(2);
  ASSERT_TRUE(Physics::SphereCast({20, 3, 0}, 0.05f, {0, -1, 0}, hit, 5.f, LayerMask(LayerMask::Bit(kWall))));
  EXPECT_EQ(hit.collider, second);
  ASSERT_TRUE(Physics::Raycast({20, 3, 0.5f}, {0, -1, 0}, hit, 5.f, LayerMask(LayerMask::Bit(kFloor))));
  EXPECT_EQ(hit.collider, first);
  auto* third = Box("Third", {20, 2, 0}, {2, 0.2f, 2}, kWall);
  ASSERT_TRUE(Physics::SphereCast({20, 3, 0}, 0.05f, {0, -1, 0}, hit, 5.f, LayerMask(LayerMask::Bit(kWall))));
  EXPECT_EQ(hit.collider, third);
  ASSERT_TRUE(Physics::Raycast({20, 3, 0.5f}, {0, -1, 0}, hit, 5.f, LayerMask(LayerMask::Bit(kWall))));
  EXPECT_EQ(hit.collider, third);
}

TEST_F(PhysicsTest, CastStartingInsideAWallIgnoresThatWallButNotTheNextOne) {
  auto* near = Box("Near", {0, 0.5f, 0}, {4, 1, 0.03f}, kWall);
  auto* far = Box("Far", {0, 1, 3}, {4, 2, 0.2f}, kWall);
  auto* floor = Box("Floor", {0, -0.05f, 0}, {10, 0.1f, 10}, kFloor);
  const float r = 0.037f;
  // Placed straight up from a contact on the near wall's face: half sunk into it.
  const Vector3 sunk{0, 0.6f, 0.015f};
  RaycastHit hit;
  EXPECT_FALSE(Physics::SphereCast(sunk, r, {0, 0, 1}, hit, 1.f, LayerMask(Physics::AllLayers)));
  EXPECT_FALSE(Physics::SphereCast(sunk, r, {0, 0, -1}, hit, 0.5f, LayerMask(Physics::AllLayers)));
  ASSERT_TRUE(Physics::SphereCast(sunk, r, {0, 0, 1}, hit, 5.f, LayerMask(Physics::AllLayers)));
  EXPECT_EQ(hit.collider, far);
  // The same cast again once the near wall stands a little ahead of the sphere, then back where it
  // was: first it stops the sphere, then it is left out again.
  near->transform()->set_position({0, 0.5f, 0.2f});
  ASSERT_TRUE(Physics::SphereCast(sunk, r, {0, 0, 1}, hit, 5.f, LayerMask(Physics::AllLayers)));
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 0.2f - 0.015f - 0.015f - r, 2e-3f);
  near->transform()->set_position({0, 0.5f, 0});
  ASSERT_TRUE(Physics::SphereCast(sunk, r, {0, 0, 1}, hit, 5.f, LayerMask(Physics::AllLayers)));
  EXPECT_EQ(hit.collider, far);
  // A sphere that only grazes the floor at its start still lands on it, even a hair sunk in; one
  // sunk deeper is left to leave it.
  ASSERT_TRUE(Physics::SphereCast({2, r + 5e-5f, 2}, r, {0, -1, 0}, hit, 0.01f, LayerMask(Physics::AllLayers)));
  EXPECT_EQ(hit.collider, floor);
  ASSERT_TRUE(Physics::SphereCast({2, r - 5e-5f, 2}, r, {0, -1, 0}, hit, 0.01f, LayerMask(Physics::AllLayers)));
  EXPECT_EQ(hit.collider, floor);
  EXPECT_FALSE(Physics::SphereCast({2, r - 1e-3f, 2}, r, {0, -1, 0}, hit, 0.01f, LayerMask(Physics::AllLayers)));
}

TEST_F(PhysicsTest, QueriesSeeObjectsMovedByTheirTransformAtOnce) {
  auto* box = Box("Mover", {0, 0, 0}, {1, 1, 1}, kFloor);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.f));
  box->transform()->set_position({3, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.f));
  ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 10.f));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
  box->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 10.f));

  // Moved with its parent, and moved again between two casts of the same frame.
  auto* holder = GameObject::Create("Holder");
  auto* carried = Box("Carried", {0, 0, 0}, {1, 1, 1}, kFloor);
  carried->transform()->SetParent(holder->transform());
  ASSERT_TRUE(Physics::SphereCast({0, 5, 0}, 0.2f, {0, -1, 0}, hit, 10.f));
  holder->transform()->set_position({-3, 0, 0});
  EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, 0.2f, {0, -1, 0}, hit, 10.f));
  ASSERT_TRUE(Physics::SphereCast({-3, 5, 0}, 0.2f, {0, -1, 0}, hit, 10.f));
  EXPECT_EQ(hit.collider, carried);
  holder->transform()->set_localScale({1, 4, 1});
  ASSERT_TRUE(Physics::Raycast({-3, 5, 0}, {0, -1, 0}, hit, 10.f));
  EXPECT_NEAR(hit.point.y, 2.f, 1e-4f);

  // Several moved between two casts, with others left where they were: every one is found where
  // its transform now puts it.
  auto* first = Box("First", {6, 0, 0}, {1, 1, 1}, kFloor);
  auto* second = Box("Second", {8, 0, 0}, {1, 1, 1}, kFloor);
  ASSERT_TRUE(Physics::Raycast({8, 5, 0}, {0, -1, 0}, hit, 10.f));
  first->transform()->set_position({6, 0, 4});
  second->transform()->set_position({8, 1, 4});
  for (const auto& [x, collider, top] : {std::tuple{6.f, first, 0.5f}, std::tuple{8.f, second, 1.5f}}) {
    EXPECT_FALSE(Physics::Raycast({x, 5, 0}, {0, -1, 0}, hit, 10.f));
    ASSERT_TRUE(Physics::Raycast({x, 5, 4}, {0, -1, 0}, hit, 10.f));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.point.y, top, 1e-4f);
  }
  ASSERT_TRUE(Physics::Raycast({-3, 5, 0}, {0, -1, 0}, hit, 10.f));
  EXPECT_EQ(hit.collider, carried);
}

// The same ray asked again and again over a falling crate meets it where each step left it
// (nothing but the step moved it), and the floor once the crate is put down beside the ray.
TEST_F(PhysicsTest, TheSameRayMeetsAFallingBodyWhereTheStepLeftIt) {
  auto* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, kFloor);
  auto* crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, kWall);
  crate->gameObject()->AddComponent<Rigidbody>();
  const LayerMask both(LayerMask::Bit(kFloor) | LayerMask::Bit(kWall));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.f, both));
  EXPECT_EQ(hit.collider, crate);
  float last = hit.distance;
  for (int i = 0; i < 6; ++i) {
    Step(4);  // three steps at least
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.f, both));
    EXPECT_EQ(hit.collider, crate);
    EXPECT_GT(hit.distance, last + 1e-3f) << "after " << (i + 1) * 4 << " frames";
    last = hit.distance;
  }
  // Put down by hand beside the ray, the crate is gone from it: the floor is met.
  crate->transform()->set_position({3, 0.5f, 0});
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.f, both));
  EXPECT_EQ(hit.collider, floor);
}

// A collider's size, centre or axis edited in place, with nothing moved, reshapes it at the next
// physics step: rays see the new surface and a trigger grown over a resting ball hears it enter.
TEST_F(PhysicsTest, ShapesEditedInPlaceAreReshapedAtTheNextStep) {
  struct Case {
    const char* what;
    std::function<Collider*(GameObject*)> make;
    std::function<void(Collider*)> edit;
    float before, after;  // distance along a ray from x = 3 towards the origin
  };
  const std::vector<Case> cases = {
      {"box size", [](GameObject* go) { return go->AddComponent<BoxCollider>(); },
       [](Collider* c) { static_cast<BoxCollider*>(c)->size = Vector3(3); }, 2.5f, 1.5f},
      {"box centre", [](GameObject* go) { return go->AddComponent<BoxCollider>(); },
       [](Collider* c) { c->center = {1, 0, 0}; }, 2.5f, 1.5f},
      {"sphere radius", [](GameObject* go) { return go->AddComponent<SphereCollider>(); },
       [](Collider* c) { static_cast<SphereCollider*>(c)->radius = 1.f; }, 2.5f, 2.f},
      {"capsule axis",
       [](GameObject* go) {
         auto* c = go->AddComponent<CapsuleCollider>();
         c->radius = 0.25f;
         return c;
       },
       [](Collider* c) { static_cast<CapsuleCollider*>(c)->direction = 0; }, 2.75f, 2.f},
      {"capsule height",
       [](GameObject* go) {
         auto* c = go->AddComponent<CapsuleCollider>();
         c->radius = 0.25f;
         c->direction = 0;
         return c;
       },
       [](Collider* c) { static_cast<CapsuleCollider*>(c)->height = 4.f; }, 2.f, 1.f},
  };
  for (const Case& k : cases) {
    auto* go = GameObject::Create(k.what);
    go->set_layer(kWall);
    Collider* c = k.make(go);
    Step(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {-1, 0, 0}, hit, 10.f)) << k.what;
    EXPECT_NEAR(hit.distance, k.before, 1e-2f) << k.what;
    k.edit(c);
    Step(2);
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {-1, 0, 0}, hit, 10.f)) << k.what;
    EXPECT_NEAR(hit.distance, k.after, 1e-2f) << k.what;
    DestroyImmediate(go);
  }

  // The ball rests by the zone's edge, within its bounds but apart from it, until the zone grows.
  auto* zone = Box("Zone", {0, 1, 0}, {1, 1, 1}, kZone, true);
  auto* ears = zone->gameObject()->AddComponent<Recorder>();
  auto* ball = Sphere("Ball", {0.58f, 1.58f, 0}, 0.1f, kBall);
  Step(4);
  EXPECT_EQ(ears->Count("enter:Ball"), 0);
  zone->size = Vector3(1.1f);
  Step(2);
  EXPECT_EQ(ears->Count("enter:Ball"), 1);
  zone->size = Vector3(1);
  Step(2);
  EXPECT_EQ(ears->Count("exit:Ball"), 1);
  // Moved closer, still by the edge, it touches again.
  ball->transform()->set_position({0.55f, 1.55f, 0});
  Step(2);
  EXPECT_EQ(ears->Count("enter:Ball"), 2);
}

TEST_F(PhysicsTest, BoundsAndClosestPoints) {
  auto* box = Box("Box", {1, 2, 3}, {2, 4, 6}, kFloor);
  box->transform()->set_localScale({2, 1, 1});
  EXPECT_EQ(box->bounds().size(), Vector3(4, 4, 6));
  EXPECT_EQ(box->bounds().min(), Vector3(-1, 0, 0));
  EXPECT_EQ(box->ClosestPoint({1.5f, 2.5f, 3.5f}), Vector3(1.5f, 2.5f, 3.5f));  // inside: itself
  EXPECT_EQ(box->ClosestPoint({10, 2, 3}), Vector3(3, 2, 3));
  box->transform()->set_rotation(math::Euler(0, 90, 0));
  EXPECT_NEAR(box->bounds().size().x, 6.f, 1e-4f);
  EXPECT_NEAR(box->bounds().size().z, 4.f, 1e-4f);

  auto* sphere = Sphere("Sphere", {0, 0, 0}, 0.5f, kBall);
  sphere->transform()->set_localScale(Vector3(0.074f));
  EXPECT_NEAR(sphere->bounds().extents.x, 0.037f, 1e-6f);
  EXPECT_EQ(sphere->ClosestPoint({0.01f, 0, 0}), Vector3(0.01f, 0, 0));
  EXPECT_NEAR(sphere->ClosestPoint({1, 0, 0}).x, 0.037f, 1e-6f);

  auto* go = GameObject::Create("Capsule");
  auto* cap = go->AddComponent<CapsuleCollider>();
  cap->radius = 0.3f;
  cap->height = 1.8f;
  cap->center = {0, 0.9f, 0};
  EXPECT_NEAR(cap->bounds().max().y, 1.8f, 1e-5f);
  EXPECT_NEAR(cap->bounds().extents.x, 0.3f, 1e-5f);
  const Vector3 side = cap->ClosestPoint({2, 1, 0});
  EXPECT_NEAR(side.x, 0.3f, 1e-5f);
  EXPECT_NEAR(side.y, 1.f, 1e-5f);
  EXPECT_EQ(cap->ClosestPoint({0.1f, 1.7f, 0}), Vector3(0.1f, 1.7f, 0));
}

TEST_F(PhysicsTest, TriggerSeesATransformMovedColliderEnterStayAndExit) {
  Physics::IgnoreLayerCollision(kZone, kFloor);
  auto* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, kZone, true);
  auto* zoneEars = zone->gameObject()->AddComponent<Recorder>();
  Box("Floor", {0, 0, 0}, {20, 0.1f, 20}, kFloor);  // touches the zone, but the matrix ignores it
  auto* ball = Sphere("Ball", {0, 1, -5}, 0.05f, kBall);
  auto* ballEars = ball->gameObject()->AddComponent<Recorder>();
  Step(2);
  EXPECT_TRUE(zoneEars->heard.empty());
  ball->transform()->set_position({0, 1, 0.5f});
  Step(2);  // 1/64 s frames: the second frame holds a fixed step
  EXPECT_EQ(zoneEars->Count("enter:Ball"), 1);
  EXPECT_EQ(ballEars->Count("enter:Zone"), 1);
  Step(4);
  EXPECT_GE(zoneEars->Count("stay:Ball"), 1);
  ball->transform()->set_position({0, 1, 5});
  Step(2);
  EXPECT_EQ(zoneEars->Count("exit:Ball"), 1);
  EXPECT_EQ(zoneEars->Count("enter:Ball"), 1);

  // Deactivated while inside: no exit, and no notices while hidden.
  ball->transform()->set_position({0, 1, 0});
  Step(2);
  EXPECT_EQ(zoneEars->Count("enter:Ball"), 2);
  ball->gameObject()->SetActive(false);
  Step(4);
  EXPECT_EQ(zoneEars->Count("exit:Ball"), 1);
  ball->gameObject()->SetActive(true);
  Step(2);
  EXPECT_EQ(zoneEars->Count("enter:Ball"), 3);

  // A collider made while the zone runs, then moved onto a layer the zone ignores.
  auto* late = Sphere("Late", {0, 1, 0.2f}, 0.05f, kBall);
  Step(2);
  EXPECT_EQ(zoneEars->Count("enter:Late"), 1);
  late->gameObject()->set_layer(kFloor);
  Step(2);
  EXPECT_EQ(zoneEars->Count("exit:Late"), 1);
}

TEST_F(PhysicsTest, DynamicBodyFallsRestsAndReportsOneCollision) {
  auto* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, kFloor);
  auto* floorEars = floor->gameObject()->AddComponent<Recorder>();
  auto* go = GameObject::Create("Crate");
  go->transform()->set_position({0, 2, 0});
  auto* box = go->AddComponent<BoxCollider>();
  box->size = Vector3(0.5f);
  auto* body = go->AddComponent<Rigidbody>();
  body->mass = 2.f;
  body->set_freezeRotation(true);
  auto* ears = go->AddComponent<Recorder>();
  RunSeconds(2.0);
  EXPECT_NEAR(go->transform()->position().y, 0.25f, 0.03f);
  EXPECT_NEAR(body->velocity().y, 0.f, 0.05f);
  EXPECT_EQ(ears->Count("hit:Floor"), 1);
  EXPECT_EQ(floorEars->Count("hit:Crate"), 1);

  // An impulse changes the velocity by J / m at once.
  body->AddForce({4, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(body->velocity().x, 2.f, 1e-4f);
  // Locked rotation: a push off-centre never turns it.
  Step(8);
  EXPECT_LT(math::Angle(go->transform()->rotation(), math::Identity), 0.01f);

  body->set_velocity({0, 0, 0});
  body->MovePosition({5, 3, 5});
  Step(2);
  EXPECT_NEAR(go->transform()->position().x, 5.f, 0.01f);
  RunSeconds(2.0);
  EXPECT_EQ(ears->Count("left:Floor"), 1);  // it left the floor when moved up
  EXPECT_NEAR(go->transform()->position().y, 0.25f, 0.03f);
}

// Friction takes a pushed crate's speed away: it slides a short way and stops, and a frictionless
// one keeps going.
TEST_F(PhysicsTest, PushedCrateSlidesToAStopUnlessItHasNoFriction) {
  struct Case {
    const char* name;
    float friction;
    float least, most;  // how far it slides in two seconds
  };
  for (const Case& c : {Case{"rough", 0.5f, 0.1f, 1.5f}, Case{"frictionless", 0.f, 3.9f, 4.1f}}) {
    SCOPED_TRACE(c.name);
    auto* floor = Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, kFloor);
    auto* go = GameObject::Create("Crate");
    go->transform()->set_position({0, 0.25f, 0});
    go->AddComponent<BoxCollider>()->size = Vector3(0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    body->mass = 2.f;
    body->friction = c.friction;
    body->set_freezeRotation(true);
    RunSeconds(0.5);
    const float from = go->transform()->position().x;
    body->AddForce({4, 0, 0}, ForceMode::Impulse);  // 2 m/s
    RunSeconds(2.0);
    const float slid = go->transform()->position().x - from;
    EXPECT_GT(slid, c.least);
    EXPECT_LT(slid, c.most);
    if (c.friction > 0.f) {
      EXPECT_NEAR(body->velocity().x, 0.f, 0.01f);
    }
    DestroyImmediate(go);
    DestroyImmediate(floor->gameObject());
  }
}

// Two bodies in one heap are solved together; once one of them goes, the other, now the world's
// only moving body, still lands and rests where it should.
TEST_F(PhysicsTest, StackedCratesRestOnEachOtherAndTheTopOneLandsWhenTheOtherGoes) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, kFloor);
  auto crate = [](const char* name, float y) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position({0, y, 0});
    go->AddComponent<BoxCollider>()->size = Vector3(0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    body->mass = 1.f;
    body->set_freezeRotation(true);
    return go;
  };
  GameObject* lower = crate("Lower", 1.f);
  GameObject* upper = crate("Upper", 2.5f);
  auto* ears = upper->AddComponent<Recorder>();
  RunSeconds(3.0);
  EXPECT_NEAR(lower->transform()->position().y, 0.25f, 0.03f);
  EXPECT_NEAR(upper->transform()->position().y, 0.75f, 0.04f);
  EXPECT_EQ(ears->Count("hit:Lower"), 1);
  EXPECT_EQ(ears->Count("hit:Floor"), 0);

  DestroyImmediate(lower);
  RunSeconds(2.0);
  EXPECT_NEAR(upper->transform()->position().y, 0.25f, 0.03f);
  EXPECT_EQ(ears->Count("hit:Floor"), 1);
}

// Round bodies at rest on a box meet the same placements step after step; once the box moves
// under them they must feel where it is now, and fall once it has gone.
TEST_F(PhysicsTest, RoundBodyRestingOnABoxFollowsTheBoxWhenItMoves) {
  struct Case {
    const char* name;
    bool capsule;
    float bottom;  // from the object's origin to its lowest point
  };
  for (const Case& c : {Case{"capsule", true, 0.f}, Case{"sphere", false, 0.3f}}) {
    SCOPED_TRACE(c.name);
    auto* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, kFloor);
    auto* go = GameObject::Create("Body");
    go->transform()->set_position({0, 1, 0});
    if (c.capsule) {
      auto* capsule = go->AddComponent<CapsuleCollider>();
      capsule->radius = 0.3f;
      capsule->height = 1.8f;
      capsule->center = Vector3(0, 0.9f, 0);
    } else {
      go->AddComponent<SphereCollider>()->radius = 0.3f;
    }
    auto* body = go->AddComponent<Rigidbody>();
    body->set_freezeRotation(true);
    body->friction = 0.f;
    RunSeconds(2.0);
    EXPECT_NEAR(go->transform()->position().y - c.bottom, 0.f, 0.03f);

    floor->transform()->set_position({0, -0.2f, 0});  // the top rises to 0.3
    RunSeconds(2.0);
    EXPECT_NEAR(go->transform()->position().y - c.bottom, 0.3f, 0.03f);

    floor->transform()->set_position({0, -0.8f, 0});  // and sinks to -0.3
    RunSeconds(2.0);
    EXPECT_NEAR(go->transform()->position().y - c.bottom, -0.3f, 0.03f);

    floor->transform()->set_position({30, -0.8f, 0});  // away from under it
    RunSeconds(1.0);
    EXPECT_LT(go->transform()->position().y, -2.f);
    DestroyImmediate(go);
    DestroyImmediate(floor->gameObject());
  }
}

// A kinematic body is where its transform or MovePosition last put it, whether it moved a long
// way or only a little: what rests on it rides along, zones hear it come, rays meet it there.
TEST_F(PhysicsTest, KinematicBodyIsFeltWhereItWasLastPlaced) {
  auto* zone = Box("Zone", {0, 3, 0}, {1, 1, 1}, kZone, true);
  auto* zoneEars = zone->gameObject()->AddComponent<Recorder>();
  auto* lift = Box("Lift", {0, -0.5f, 0}, {4, 1, 4}, kFloor);
  auto* liftBody = lift->gameObject()->AddComponent<Rigidbody>();
  liftBody->isKinematic = true;
  auto* crate = Box("Crate", {0, 1, 0}, Vector3(0.5f), kBall);
  auto* crateBody = crate->gameObject()->AddComponent<Rigidbody>();
  crateBody->set_freezeRotation(true);
  crateBody->friction = 0.f;
  RunSeconds(1.0);
  EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.03f);

  // Small moves, each staying within the bounds the broadphase last fattened, then one beyond.
  for (float top : {0.01f, 0.02f, 0.03f, 0.3f}) {
    SCOPED_TRACE(top);
    lift->transform()->set_position({0, top - 0.5f, 0});
    RunSeconds(1.0);
    EXPECT_NEAR(crate->transform()->position().y, top + 0.25f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.5f, 5, 1.5f}, {0, -1, 0}, hit, 10.f));
    EXPECT_EQ(hit.collider, lift);
    EXPECT_NEAR(hit.point.y, top, 1e-4f);
  }
  liftBody->MovePosition({0, -0.8f, 0});
  RunSeconds(1.0);
  EXPECT_NEAR(crate->transform()->position().y, -0.3f + 0.25f, 0.03f);
  EXPECT_TRUE(zoneEars->heard.empty());

  // Into the zone and out again.
  lift->transform()->set_position({0, 2.9f, 0});
  Step(2);
  EXPECT_EQ(zoneEars->Count("enter:Lift"), 1);
  liftBody->MovePosition({30, 2.9f, 0});
  Step(4);
  EXPECT_EQ(zoneEars->Count("exit:Lift"), 1);
  RunSeconds(1.0);
  EXPECT_LT(crate->transform()->position().y, -2.f);
}

TEST_F(PhysicsTest, IgnoredLayersNeitherCollideNorReport) {
  Physics::IgnoreLayerCollision(kBall, kFloor);
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, kFloor);
  auto* go = GameObject::Create("Ghost");
  go->set_layer(kBall);
  go->transform()->set_position({0, 1, 0});
  go->AddComponent<SphereCollider>()->radius = 0.1f;
  go->AddComponent<Rigidbody>();
  auto* ears = go->AddComponent<Recorder>();
  RunSeconds(1.0);
  EXPECT_LT(go->transform()->position().y, -1.f);
  EXPECT_TRUE(ears->heard.empty());
}

// Objects without a body touch only as their transforms place them: a contact holds, step after
// step, while neither moves, and ends as soon as one is moved away.
// A zone hears what enters it on each layer it sees, and nothing on the layers it ignores.
// Where a zone's edge lies for each kind of collider: a round zone meets a ball only once they
// overlap, a box zone counts anything within a tenth of a millimetre of its faces.
TEST_F(PhysicsTest, ZonesFeelCollidersRightAtTheirEdge) {
  struct Case {
    const char* what;
    bool roundZone;
    int shape;  // 0 ball (radius 0.1), 1 upright capsule (radius 0.2), 2 box (0.2 across)
    float gap;  // between the two surfaces along x; negative overlaps
    bool enters;
  };
  const Case cases[] = {
      {"ball overlapping a round zone", true, 0, -1e-3f, true},
      {"ball a hair off a round zone", true, 0, 5e-5f, false},
      {"ball clear of a round zone", true, 0, 1e-2f, false},
      {"ball sunk into a box zone", false, 0, -1e-2f, true},
      {"ball a hair off a box zone", false, 0, 5e-5f, true},
      {"ball just off a box zone", false, 0, 3e-4f, false},
      {"capsule a hair off a box zone", false, 1, 5e-5f, true},
      {"capsule just off a box zone", false, 1, 3e-4f, false},
      {"capsule beside a round zone", true, 1, -1e-2f, true},
      {"box in a round zone", true, 2, -1e-2f, true},
      {"box clear of a round zone", true, 2, 1e-2f, false},
  };
  // Each case 10 m from the others.
  std::vector<Recorder*> ears;
  float z = 0;
  for (const Case& c : cases) {
    auto* zoneObject = GameObject::Create("Zone");
    zoneObject->transform()->set_position({0, 0, z});
    zoneObject->set_layer(kZone);
    Collider* zone = nullptr;
    float zoneHalf = 0;
    if (c.roundZone) {
      auto* s = zoneObject->AddComponent<SphereCollider>();
      s->radius = zoneHalf = 0.5f;
      zone = s;
    } else {
      auto* b = zoneObject->AddComponent<BoxCollider>();
      b->size = {2, 2, 2};
      zoneHalf = 1;
      zone = b;
    }
    zone->isTrigger = true;
    ears.push_back(zoneObject->AddComponent<Recorder>());
    auto* other = GameObject::Create("Other");
    other->set_layer(kBall);
    float otherHalf = 0;
    if (c.shape == 0) {
      other->AddComponent<SphereCollider>()->radius = otherHalf = 0.1f;
    } else if (c.shape == 1) {
      auto* capsule = other->AddComponent<CapsuleCollider>();
      capsule->radius = otherHalf = 0.2f;
      capsule->height = 1.f;
    } else {
      other->AddComponent<BoxCollider>()->size = Vector3(otherHalf = 0.1f) * 2.f;
    }
    other->transform()->set_position({zoneHalf + otherHalf + c.gap, 0.f, z});
    z += 10;
  }
  Step(2);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ears[i]->Count("enter:Other"), cases[i].enters ? 1 : 0) << cases[i].what;
}

TEST_F(PhysicsTest, TriggerHearsEveryLayerItSees) {
  constexpr int kOther = 13;
  Physics::IgnoreLayerCollision(kZone, kFloor);
  auto* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, kZone, true);
  auto* ears = zone->gameObject()->AddComponent<Recorder>();
  Sphere("Ball", {0, 1, 0.5f}, 0.1f, kBall);
  Sphere("Other", {0, 1, -0.5f}, 0.1f, kOther);
  Sphere("Ignored", {0.5f, 1, 0}, 0.1f, kFloor);
  Box("Wall", {-0.5f, 1, 0}, {0.2f, 0.2f, 0.2f}, kWall);
  Step(2);
  EXPECT_EQ(ears->Count("enter:Ball"), 1);
  EXPECT_EQ(ears->Count("enter:Other"), 1);
  EXPECT_EQ(ears->Count("enter:Wall"), 1);
  EXPECT_EQ(ears->Count("enter:Ignored"), 0);
  // The matrix changed while the zone runs: it sees that layer from the next step on.
  Physics::IgnoreLayerCollision(kZone, kFloor, false);
  Step(2);
  EXPECT_EQ(ears->Count("enter:Ignored"), 1);
  EXPECT_EQ(ears->Count("enter:Ball"), 1);
}

TEST_F(PhysicsTest, BodilessCollidersTouchWhileTheyStayAndPartWhenMoved) {
  auto* post = Box("Post", {0, 1, 0}, {0.2f, 2, 0.2f}, kWall);
  auto* postEars = post->gameObject()->AddComponent<Recorder>();
  Box("Base", {0, -0.05f, 0}, {4, 0.1f, 4}, kFloor);  // the post stands on it from the start
  auto* ball = Sphere("Ball", {0, 1, -5}, 0.1f, kBall);
  auto* ballEars = ball->gameObject()->AddComponent<Recorder>();
  Step(4);
  EXPECT_EQ(postEars->Count("hit:Base"), 1);
  const int baseTouches = postEars->Count("touch:Base");
  EXPECT_GE(baseTouches, 1);
  ball->transform()->set_position({0, 1, -0.19f});
  Step(2);
  EXPECT_EQ(ballEars->Count("hit:Post"), 1);
  Step(16);
  EXPECT_GE(ballEars->Count("touch:Post"), 10) << "still touching while nothing moves";
  EXPECT_EQ(ballEars->Count("left:Post"), 0);
  EXPECT_GE(postEars->Count("touch:Base"), baseTouches + 10);
  ball->transform()->set_position({0, 1, -0.5f});
  Step(2);
  EXPECT_EQ(ballEars->Count("left:Post"), 1);
  EXPECT_EQ(postEars->Count("left:Base"), 0);
}

// Contacts without a simulated body are worked out only for listeners: one that comes while two
// objects already touch hears the contact begin.
// While nobody listens, contacts are still followed: a listener that comes back after its body
// left the floor unheard hears nothing of that floor.
TEST_F(PhysicsTest, ContactsEndedUnheardAreNotToldLater) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, kFloor);
  auto* go = GameObject::Create("Crate");
  go->transform()->set_position({0, 1, 0});
  go->AddComponent<BoxCollider>()->size = Vector3(0.5f);
  auto* body = go->AddComponent<Rigidbody>();
  body->set_freezeRotation(true);
  auto* ears = go->AddComponent<Recorder>();
  RunSeconds(1.0);
  ASSERT_EQ(ears->Count("hit:Floor"), 1);
  DestroyImmediate(ears);
  Step(4);
  // Off the floor's edge, falling away from it.
  body->MovePosition({30, 1, 0});
  Step(8);
  auto* back = go->AddComponent<Recorder>();
  Step(8);
  EXPECT_TRUE(back->heard.empty()) << back->heard.front();
}

TEST_F(PhysicsTest, LateListenerHearsAStandingContactBegin) {
  auto* crate = Box("Crate", {0, 0.45f, 0}, {1, 1, 1}, kWall);
  Box("Base", {0, -0.05f, 0}, {4, 0.1f, 4}, kFloor);
  Step(4);
  auto* ears = crate->gameObject()->AddComponent<Recorder>();
  Step(4);
  EXPECT_EQ(ears->Count("hit:Base"), 1);
  EXPECT_GE(ears->Count("touch:Base"), 1);

  // A collider without listeners, moved under an object whose body has one, is heard through it.
  auto* block = Box("Block", {1.5f, 0.35f, 0}, Vector3(0.8f), kWall);
  auto* holder = GameObject::Create("Holder");
  holder->transform()->set_position({1.5f, 0.35f, 0});
  holder->AddComponent<Rigidbody>()->isKinematic = true;
  auto* holderEars = holder->AddComponent<Recorder>();
  Step(4);
  EXPECT_TRUE(holderEars->heard.empty());
  block->transform()->SetParent(holder->transform());
  block->transform()->set_localPosition(Vector3(0));
  Step(4);
  EXPECT_EQ(holderEars->Count("hit:Base"), 1);
}

}  // namespace

/*
 * Checks the court areas that shots aim at: drawing a random landing point from a collider,
 * fitting the highlighter to the zone in play, and loading the shipped service spots and zones.
 * The first two meet in the highlighter test, which draws its points from the highlighter's own
 * kitchen collider. Random draws are seeded beforehand so that runs repeat. Warnings are checked
 * by counting messages in the fixture's log, and the counts add up within a test, so the order of
 * the checks matters.
 */
#include <gtest/gtest.h>

#include "content/Rally.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "rally/ColliderExtensions.h"
#include "rally/CourtZoneData.h"
#include "rally/SerivceData.h"
#include "rally/ShotZoneHighlighter.h"
#include "tests/support/TestRun.h"

using engine::Vector3;

namespace {

class CourtZonesTest : public testing_support::RunTest {};

// The object keeps its default scale, so size is also the box's extent in the world, centred on
// centre.
engine::BoxCollider* Area(Vector3 centre, Vector3 size) {
  auto* go = engine::GameObject::Create("Area");
  go->transform()->set_position(centre);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size = size;
  return box;
}

// The offset is taken off both ends of each side: 6 by 7 with offset 1 leaves 4 by 5. The kitchen
// 2.13 deep still has room for it and leaves a strip of 0.13, while a depth of 1.5 has not, and
// the reduced offset then applies to x as well: 6 - 2 * 0.15 = 5.7.
TEST_F(CourtZonesTest, RandomTargetsKeepOffTheEdgesOnTheTopFace) {
  engine::Random::InitState(42);
  struct Case {
    Vector3 size;
    float offset;
    float xSpan, zSpan;  // the spans the points must stay within
  } cases[] = {
      {{6, 0.2f, 7}, 1.f, 4.f, 5.f},
      {{6, 0.2f, 1.5f}, 1.f, 5.7f, 1.2f},  // a shallow kitchen: the offset becomes 0.15
      {{6.1f, 0.01f, 2.13f}, 1.f, 4.1f, 0.13f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.z);
    auto* area = Area({1, -0.1f, 3}, c.size);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 300; ++i) {
      const Vector3 p = ColliderExtensions::GenerateRandomTargetPosition(area, c.offset);
      // The height is not random: it is the top face, half the box's height above its centre.
      EXPECT_NEAR(p.y, -0.1f + c.size.y / 2, 1e-5f);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    EXPECT_GE(minX, 1 - c.xSpan / 2 - 1e-4f);
    EXPECT_LE(maxX, 1 + c.xSpan / 2 + 1e-4f);
    EXPECT_GE(minZ, 3 - c.zSpan / 2 - 1e-4f);
    EXPECT_LE(maxZ, 3 + c.zSpan / 2 + 1e-4f);
    EXPECT_GT(maxX - minX, 0.8f * c.xSpan);  // spread over the span, not stuck at the centre
    // Removed at once, so that the next case's box does not share the scene with this one.
    engine::DestroyImmediate(area->gameObject());
  }
  EXPECT_EQ(log->Count(engine::LogType::Warning), 0);

  auto* area = Area({1, 0, 3}, {6, 0.2f, 7});
  // With no attempts allowed the fallback is returned. Despite the message's wording it is the
  // centre only in x and z; y is still the top face, 0 + 0.2 / 2 = 0.1.
  EXPECT_EQ(ColliderExtensions::GenerateRandomTargetPosition(area, 1.f, 0), Vector3(1, 0.1f, 3));
  EXPECT_EQ(log->Count("Could not find a valid random point inside collider after 0 attempts. Using collider center."), 1);

  // A sphere touches the top of its bounds at one point: every try fails.
  auto* ball = engine::GameObject::Create("Sphere")->AddComponent<engine::SphereCollider>();
  ball->radius = 2.f;
  EXPECT_EQ(ColliderExtensions::GenerateRandomTargetPosition(ball), Vector3(0, 2, 0));
  EXPECT_EQ(log->Count("Could not find a valid random point inside collider after 100 attempts. Using collider center."), 1);

  // A null collider gives a fixed point and a log message instead of a crash.
  EXPECT_EQ(ColliderExtensions::GenerateRandomTargetPosition(nullptr), Vector3(0, 0, 5));
  EXPECT_EQ(log->Count("Target area collider is not assigned!"), 1);
  // The top face is at y = 0.1. A point 0.5 mm above it still counts as inside and one 2 mm above
  // does not, which leaves room for rounding in points placed exactly on the face.
  EXPECT_TRUE(ColliderExtensions::IsPointInsideCollider(area, {1, 0.1005f, 3}));
  EXPECT_FALSE(ColliderExtensions::IsPointInsideCollider(area, {1, 0.102f, 3}));
}

TEST_F(CourtZonesTest, HighlighterShowsTheZoneInPlay) {
  auto* target = content::BuildPlayerTargetArea();
  auto* marker = target->dinkTransform->gameObject();
  // Nothing is drawn for the zone before one is put in play; its mesh is a flat unit square,
  // so the fitted scale covers the zone exactly.
  engine::GameObject* shown = target->zoneTransform->gameObject();
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(marker->activeSelf());
  ASSERT_NE(shown->GetComponent<engine::MeshRenderer>(), nullptr);
  const auto [lo, hi] = shown->GetComponent<engine::MeshFilter>()->mesh->Bounds();
  EXPECT_EQ(hi - lo, Vector3(1, 0, 1));
  // Zones 0 and 1 are the left and right service courts: z runs from 4.4175 - 4.575 / 2 = 2.13,
  // the kitchen line, to 6.705, the baseline. Zone 2 is the whole half from the net, and only
  // there is the kitchen marker shown. It has to stay last, because a later check relies on the
  // marker being left on.
  struct Case {
    int zone;
    Vector3 scale, centre;
    bool kitchenShown;
  } cases[] = {
      {0, {3.05f, 0.01f, 4.575f}, {-1.525f, 0.005f, 4.4175f}, false},
      {1, {3.05f, 0.01f, 4.575f}, {1.525f, 0.005f, 4.4175f}, false},
      {2, {6.1f, 0.01f, 6.705f}, {0, 0.005f, 3.3525f}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    target->ServiceAreaToSet(c.zone);
    const auto* zone = target->zoneTransform.get();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(zone->localScale()[i], c.scale[i], 1e-4f);
      EXPECT_NEAR(zone->position()[i], c.centre[i], 1e-4f);
    }
    EXPECT_EQ(marker->activeSelf(), c.kitchenShown);
    EXPECT_TRUE(shown->activeSelf());
  }
  // The aim bounds on the highlighter itself stay the whole half whatever zone is shown.
  const auto bounds = target->GetComponent<engine::Collider>()->bounds();
  EXPECT_NEAR(bounds.min().z, 0.f, 1e-4f);
  EXPECT_NEAR(bounds.max().z, 6.705f, 1e-4f);

  // Random dink targets land 1.0 to 1.13 m from the net, within 1 m of the sidelines.
  engine::Random::InitState(3);
  for (int i = 0; i < 100; ++i) {
    // The default offset is used here: 2.13 - 1 = 1.13 in depth and 3.05 - 1 = 2.05 to each side.
    const Vector3 p = ColliderExtensions::GenerateRandomTargetPosition(target->dinkCollider.get());
    EXPECT_GE(p.z, 1.f - 1e-4f);
    EXPECT_LE(p.z, 1.13f + 1e-4f);
    EXPECT_LE(std::fabs(p.x), 2.05f + 1e-4f);
    EXPECT_NEAR(p.y, 0.f, 1e-5f);
  }

  // Without a kitchen collider the marker is left as it was; a missing zone is only a warning.
  target->dinkCollider.reset();
  // Zone 0 hid the marker in the loop above. Without the collider it stays on from zone 2, which
  // shows that the switch was skipped.
  target->ServiceAreaToSet(0);
  EXPECT_TRUE(marker->activeSelf());
  target->ServiceAreaToSet(7);
  EXPECT_EQ(log->Count("PlayerTargetArea: there is no court zone 7 to show."), 1);

  // The animated fit ends on the zone.
  target->ScaleAndPositionZone(Vector3(2), {1, 0, 1}, true, 0.25f);
  // Longer than the 0.25 s animation, so the final values are the ones compared.
  RunSeconds(0.3);
  EXPECT_NEAR(target->zoneTransform->localScale().x, 2.f, 1e-4f);
  EXPECT_NEAR(target->zoneTransform->position().x, 1.f, 1e-4f);

}

TEST_F(CourtZonesTest, ShippedSpotsAndZonesLoad) {
  auto spots = engine::Resources::Load<SerivceData>(content::kServiceSpots);
  ASSERT_TRUE(spots);
  ASSERT_EQ(spots->serviceInfo.size(), 3u);
  EXPECT_EQ(spots->serviceInfo[0].serviceSide, ServicePosition::RightCourt);
  EXPECT_EQ(spots->serviceInfo[2].serviceSide, ServicePosition::Center);
  const ServiceInfo* left = spots->Find(ServicePosition::LeftCourt);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->playerData.position, Vector3(-1.52f, 0, -7));
  EXPECT_EQ(left->aiData.position, Vector3(1.52f, 0, 7));
  // Compared as an angle because two quaternions of opposite sign describe the same rotation.
  EXPECT_NEAR(engine::math::Angle(left->aiData.rotation, engine::math::Euler(0, 180, 0)), 0.f, 0.1f);
  for (const char* path : {content::kPlayerTargetZones, content::kOpponentTargetZones}) {
    auto zones = engine::Resources::Load<CourtZoneData>(path);
    ASSERT_TRUE(zones);
    ASSERT_EQ(zones->boundaryDetails.size(), 3u);
    EXPECT_EQ(zones->boundaryDetails[2].shotArea, "Rally");
  }
  // Must come before the broken data below, which adds two warnings to the same log.
  EXPECT_EQ(log->Count(engine::LogType::Warning), 0);

  // The unknown side name costs the first entry its place, with one warning. The second entry
  // gives its side as a number and is kept, but one bad component turns its whole position into
  // zero, with the other warning.
  auto broken = SerivceData::FromJson(engine::Json::parse(R"({"serviceInfo":[{"serviceSide":"Baseline"},
      {"serviceSide":1,"playerData":{"position":[1,"x",0]}}]})"));
  ASSERT_EQ(broken->serviceInfo.size(), 1u);
  EXPECT_EQ(broken->serviceInfo[0].playerData.position, Vector3(0));
  EXPECT_EQ(log->Count(engine::LogType::Warning), 2);
}

}  // namespace

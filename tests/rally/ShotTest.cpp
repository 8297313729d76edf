/*
 * Follows a shot from its JSON asset to a launched ball. ShotTypeData parses and range-checks an
 * asset, ShotManager keeps one asset per type in list order, and ExecuteShot looks the type up and
 * launches the manager's current ball with a Shot built from it. Tests that launch set currentBall
 * first and step one frame so the ball is ready. The last two tests fly each shipped shot towards
 * the net and hand new balls to the players.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/Rally.h"
#include "rally/BallCarrier.h"
#include "rally/DinkingManager.h"
#include "rally/MatchConductor.h"
#include "rally/Shot.h"
#include "rally/ShotManager.h"
#include "rally/ShotTypeData.h"
#include "rally/TennisBall.h"
#include "engine/core/World.h"
#include "tests/support/FakeConductor.h"
#include "tests/support/TestRun.h"

using engine::Vector3;

namespace {

class ShotTest : public testing_support::RunTest {};

std::shared_ptr<ShotTypeData> Asset(ShotType type, float travel = 1.f) {
  auto d = std::make_shared<ShotTypeData>();
  d->typeOfShot = type;
  d->travelTime = travel;
  return d;
}

TEST_F(ShotTest, ScaledShotTable) {
  const Shot base(ShotTypeData{});  // peak 2, travel 1, direction (0,0,1), distance 3
  // Expected values follow peak = 2 * (0.8 + 0.4 * power), unclamped, so power -1 gives 0.8.
  // Travel is 1 / (1 - 0.3 * power) with power held to 0..1: 0.5 gives 1 / 0.85, while 2 gives the
  // same 1 / 0.7 as 1. Distance is 3 * power and may go negative. Spin adds 0.3 * spin to x before
  // normalizing: (0.3, 0, 1) has length 1.0440, hence 0.287348 and 0.957826.
  struct Case {
    float power, spin, peak, travel, distance;
    Vector3 direction;
  } cases[] = {
      {1.f, 0.f, 2.4f, 1.f / 0.7f, 3.f, {0, 0, 1}},
      {0.5f, 0.f, 2.0f, 1.f / 0.85f, 1.5f, {0, 0, 1}},
      {2.f, 0.f, 3.2f, 1.f / 0.7f, 6.f, {0, 0, 1}},
      {0.f, 0.f, 1.6f, 1.f, 0.f, {0, 0, 1}},
      {-1.f, 0.f, 0.8f, 1.f, -3.f, {0, 0, 1}},
      {1.f, 1.f, 2.4f, 1.f / 0.7f, 3.f, {0.287348f, 0, 0.957826f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "power " << c.power << " spin " << c.spin);
    const Shot s(base, c.power, c.spin);
    EXPECT_NEAR(s.peakHeight, c.peak, 1e-5f);
    EXPECT_NEAR(s.travelTime, c.travel, 1e-5f);
    EXPECT_NEAR(s.baseBounceDistance, c.distance, 1e-5f);
    EXPECT_NEAR(s.bounceDirection.x, c.direction.x, 1e-5f);
    EXPECT_NEAR(s.bounceDirection.z, c.direction.z, 1e-5f);
    EXPECT_EQ(s.shotType, base.shotType);
    EXPECT_EQ(s.bounceTravelTime, 0.8f);
  }
  Shot sideways;
  // Spin 1 adds 0.3 to x, which cancels -0.3 and leaves a zero vector; normalizing it has to give
  // zero, not NaN.
  sideways.bounceDirection = {-0.3f, 0, 0};
  EXPECT_EQ(Shot(sideways, 1.f, 1.f).bounceDirection, Vector3(0));
}

TEST_F(ShotTest, AssetsAreValidatedAtLoad) {
  auto good = ShotTypeData::FromJson(engine::Json::parse(
      R"({"typeOfShot":"Slice","peakHeight":1.6,"travelTime":0.77,"bounceDirection":[0,1,0],"baseBounceDistance":2.5,"bounceTravelTime":0.9})"));
  ASSERT_TRUE(good);
  EXPECT_EQ(good->TypeOfShot(), ShotType::Slice);
  EXPECT_FLOAT_EQ(good->TravelTime(), 0.77f);
  EXPECT_EQ(good->BounceDirection(), Vector3(0, 1, 0));

  // A travel time that is zero, negative or not a number, an unknown type name and a document that
  // is not an object each reject the whole asset, with a single error apiece.
  for (const char* bad : {R"({"typeOfShot":"Flat","travelTime":0})", R"({"typeOfShot":"Flat","travelTime":-1})",
                          R"({"typeOfShot":"Flat","travelTime":"fast"})", R"({"typeOfShot":"Smash"})", "[1,2]"}) {
    SCOPED_TRACE(bad);
    log->Clear();
    EXPECT_FALSE(ShotTypeData::FromJson(engine::Json::parse(bad)));
    EXPECT_EQ(log->Count(engine::LogType::Error), 1);
  }
  log->Clear();
  // A wrong type in peakHeight is milder: the field keeps its default 2 with one warning. The shot
  // type may also be given as a number, here 2 for Flat.
  auto lenient = ShotTypeData::FromJson(engine::Json::parse(R"({"typeOfShot":2,"peakHeight":"high"})"));
  ASSERT_TRUE(lenient);
  EXPECT_EQ(lenient->typeOfShot, ShotType::Flat);
  EXPECT_EQ(lenient->peakHeight, 2.f);
  EXPECT_EQ(log->Count(engine::LogType::Warning), 1);

  // Numbers beyond any playable flight keep the defaults, so a point still ends.
  for (const char* wild : {R"({"typeOfShot":"Flat","travelTime":630})", R"({"typeOfShot":"Flat","travelTime":1e30})",
                           R"({"typeOfShot":"Flat","bounceTravelTime":1e30,"peakHeight":1e9})"}) {
    SCOPED_TRACE(wild);
    log->Clear();
    auto data = ShotTypeData::FromJson(engine::Json::parse(wild));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->TravelTime(), 1.f);
    EXPECT_EQ(data->BounceTravelTime(), 0.8f);
    EXPECT_EQ(data->PeakHeight(), 2.f);
    EXPECT_GE(log->Count(engine::LogType::Warning), 1);
  }

  // The shipped set: every type loads, Dink first.
  auto shipped = content::ShotTypeAssets();
  ASSERT_EQ(shipped.size(), 5u);
  EXPECT_EQ(shipped.front()->typeOfShot, ShotType::Dink);
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

// The list is assigned between BeginBuild and EndBuild, and a caller reads shotTypeMap right after
// this returns with no frame stepped, so the registry must be filled by the time EndBuild is done.
ShotManager* Manager(std::vector<std::shared_ptr<ShotTypeData>> assets) {
  auto& world = engine::World::Get();
  world.BeginBuild(nullptr);
  auto* m = engine::GameObject::Create("ShotManager")->AddComponent<ShotManager>();
  m->availableShotTypes = std::move(assets);
  world.EndBuild();
  return m;
}

TEST_F(ShotTest, RegistryKeepsTheFirstOfEachTypeInOrder) {
  auto firstFlat = Asset(ShotType::Flat, 0.5f);
  auto* m = Manager({Asset(ShotType::Dink), firstFlat, Asset(ShotType::Flat, 2.f), Asset(ShotType::Slice)});
  // Four assets give three entries: the second Flat is dropped, and the lookup returns the very
  // object that came first, not an equal copy.
  ASSERT_EQ(m->shotTypeMap.size(), 3u);
  EXPECT_EQ(m->shotTypeMap[0].first, ShotType::Dink);
  EXPECT_EQ(m->GetShotData(ShotType::Flat), firstFlat);
  EXPECT_EQ(log->Count("Duplicate shot type found: Flat"), 1);
  EXPECT_FALSE(m->GetShotData(ShotType::TopSpin));

  // Resetting goes through the same list again, so the duplicate is reported once more under its
  // own message, and the first argument becomes powerMultiplier.
  m->ResetAllCondition(2.f, 3.f);
  EXPECT_EQ(log->Count("Duplicate shot type found during reset: Flat"), 1);
  EXPECT_EQ(m->shotTypeMap.size(), 3u);
  EXPECT_EQ(m->powerMultiplier, 2.f);

  // A match needs Flat, Dink, Slice and DropOrLob.
  EXPECT_FALSE(m->HasMatchShotTypes());
  EXPECT_TRUE(log->Has(engine::LogType::Error,
                       "Shot types missing from ShotManager: DropOrLob. A match can't be played without them."));
  EXPECT_TRUE(content::BuildShotManager()->HasMatchShotTypes());
}

TEST_F(ShotTest, RandomTypeFallsBackAndPrefersTheFirstInTheKitchen) {
  auto* empty = Manager({});
  EXPECT_EQ(empty->GetRandomShotType(), ShotType::Flat);
  EXPECT_EQ(log->Count("No shot types available in ShotManager!"), 1);

  auto* m = content::BuildShotManager();
  // With a fixed seed the draws repeat from run to run; 200 of them over five types leave
  // practically no chance of missing one.
  engine::Random::InitState(7);
  std::set<ShotType> seen;
  for (int i = 0; i < 200; ++i) seen.insert(m->GetRandomShotType());
  EXPECT_EQ(seen.size(), 5u);

  auto* conductor = testing_support::FakeConductor::Make();
  conductor->referee = conductor->gameObject()->AddComponent<DinkingManager>();
  // The manager is not handed the conductor; it has to find the referee's kitchen flag itself. The
  // shipped list starts with Dink, so the first entry is what each draw returns.
  conductor->referee->isInKitchen = true;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(m->GetRandomShotType(), ShotType::Dink);
}

TEST_F(ShotTest, ExecuteShotLaunchesTheCurrentBallOrNothing) {
  auto* m = content::BuildShotManager();
  auto* ball = engine::Instantiate(*m->ballPrefab)->GetComponent<TennisBall>();
  m->currentBall = ball;
  Step(1);
  EXPECT_EQ(m->ExecuteShot(ShotType::Volley, {0, 1, -6}, {0, 0, 4}), nullptr);
  EXPECT_EQ(log->Count("Shot type Volley not found in available shots!"), 1);
  EXPECT_FALSE(ball->isMoving);

  EXPECT_EQ(m->ExecuteShot(ShotType::Flat, {0, 1, -6}, {0, 0, 4}), ball);
  EXPECT_TRUE(ball->isMoving);
  EXPECT_EQ(ball->currentShot->shotType, ShotType::Flat);
  // The shipped Flat travels 0.63 s; dividing by 0.7, the full-power slowdown, makes 0.9 s.
  EXPECT_NEAR(ball->currentTravelTime, 0.63f / 0.7f, 1e-5f);

  // Not hittable: the launch is refused, said in the log, and the ball flies on as it was.
  ball->canBeHit = false;
  const Vector3 v = ball->velocity;
  // The ball is returned even when it refuses the launch, so a non-null result does not prove that
  // a shot was played.
  EXPECT_EQ(m->ExecuteShot(ShotType::Dink, {0, 1, -6}, {0, 0, 1}), ball);
  EXPECT_EQ(ball->velocity, v);
  EXPECT_EQ(log->Count("The Dink shot was not launched: the ball cannot be hit now."), 1);
}

// Every shipped shot, played off a low ball at the baseline deep into the other half (the
// opponent's everyday rally shot, drawn at random), passes over the net. A net ball that drops
// back is judged by its last hitter, so a shot that can't clear would win its hitter the rally.
TEST_F(ShotTest, ShippedShotsFromTheBaselineClearTheNet) {
  constexpr float kNetTop = 0.914f;  // at the posts; the middle is lower
  auto* m = content::BuildShotManager();
  auto* ball = engine::Instantiate(*m->ballPrefab)->GetComponent<TennisBall>();
  m->currentBall = ball;
  Step(1);
  for (const auto& [type, data] : m->shotTypeMap) {
    SCOPED_TRACE(ToString(type));
    ball->ResetProperties();
    ASSERT_EQ(m->ExecuteShot(type, {0.5f, 0.4f, 6.7f}, {0, 0, -4.5f}), ball);
    // No court in this scene: the ball flies freely, frame by frame, until it passes the net.
    float heightAtNet = -1.f;
    // -1 means the net has not been reached; if 300 frames pass first, it stays -1 and the check
    // below fails. The height comes from the first frame at or past z = 0, up to one step beyond
    // the net.
    for (int i = 0; i < 300 && heightAtNet < 0.f; ++i) {
      Step(1);
      if (ball->transform()->position().z <= 0.f) heightAtNet = ball->transform()->position().y;
    }
    EXPECT_GT(heightAtNet - ball->BallRadius(), kNetTop);
  }
}

class Hand : public engine::Behaviour, public BallCarrier {
 public:
  engine::Ref<engine::Transform> hand;
  engine::Ref<TennisBall> held;
  engine::Transform* BallHand() const override { return hand.get(); }
  void SetCloneBall(TennisBall* b) override { held = b; }
};

TEST_F(ShotTest, InstantiateBallPutsANewBallInTheServersHand) {
  auto* m = content::BuildShotManager();
  auto* player = engine::GameObject::Create("Player")->AddComponent<Hand>();
  auto* ai = engine::GameObject::Create("Opponent")->AddComponent<Hand>();
  ai->hand = engine::GameObject::Create("AiHand", ai->transform())->transform();
  ai->transform()->set_position({1, 1, 7});

  TennisBall* first = m->InstantiateBall(PlayerType::AI, player, ai);
  ASSERT_TRUE(first);
  engine::Ref<TennisBall> firstRef = first;
  EXPECT_EQ(first->transform()->parent(), ai->hand.get());
  EXPECT_EQ(first->transform()->position(), Vector3(1, 1, 7));
  EXPECT_EQ(player->held.get(), first);
  EXPECT_EQ(ai->held.get(), first);

  // The player has no hand: the new ball exists unattached and nobody is given it.
  TennisBall* second = m->InstantiateBall(PlayerType::Player, player, ai);
  ASSERT_TRUE(second);
  EXPECT_EQ(log->Count("Ball hand transform not found for Player"), 1);
  EXPECT_EQ(second->transform()->parent(), nullptr);
  EXPECT_EQ(player->held.get(), first);
  // The first ball is still held before this frame and gone after it: its removal takes effect
  // during the step, and the Ref then reads null.
  Step(1);
  EXPECT_EQ(firstRef.get(), nullptr);
  EXPECT_EQ(m->GetCurrentBall(), second);
}

}  // namespace

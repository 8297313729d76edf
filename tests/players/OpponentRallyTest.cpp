#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

#include "players/AiAim.h"
#include "rally/DinkingManager.h"
#include "rally/SerivceData.h"
#include "rally/ShotZoneHighlighter.h"
#include "tests/players/OpponentFixture.h"
#include "tests/rally/TestHitter.h"

using engine::Vector3;
using opponent_test::OpponentTest;

namespace {

// The player's side, scripted: runs to where the opponent announces its shots, hits every
// hittable ball in its zone (up to autoHits) at a fixed target and tells the opponent, as the
// player's hitter does.
class ScriptedPlayer : public TestHitter {
 public:
  engine::Ref<NavMeshLocomotion> opponent;
  Vector3 runTo{0};
  bool running = false;
  float runSpeed = 4.f;
  float overshoot = 0.5f;
  // It keeps behind its kitchen line, so the rally is decided by the ball.
  float kitchenLineZ = -2.3f;

  void Start() override {
    GameActions::TargetPositionForPlayer.AddFunction([this](Vector3 t) {
      Vector3 away = engine::math::Normalized(Vector3(t.x, 0, t.z - 7.f));
      runTo = t + away * overshoot;
      runTo.y = 0;
      runTo.z = std::min(runTo.z, kitchenLineZ);
      running = true;
    }, this);
  }
  void OnHitExecuted() override {
    TestHitter::OnHitExecuted();
    GameActions::BallWithTargetPosition(target);
    if (NavMeshLocomotion* l = opponent.get()) l->RespondToPlayerAim(target);
  }
  void Update() override {
    if (running) {
      const Vector3 p = transform()->position();
      transform()->set_position(engine::math::MoveTowards(p, runTo, runSpeed * engine::Time::deltaTime()));
      running = engine::math::Distance(transform()->position(), runTo) > 1e-3f;
    }
    TestHitter::Update();
  }
};

// One point between the opponent and the scripted player, from its serve to its end, with the
// real referee, court zones, aim marker and navigation mesh.
class OpponentRallyTest : public OpponentTest {
 protected:
  ScriptedPlayer* player = nullptr;
  DinkingManager* referee = nullptr;
  TennisBall* ball = nullptr;
  AiAim* aim = nullptr;
  std::vector<std::string> lines;
  int rallyEnds = 0;
  int opponentStrikes = 0;
  int illegalKitchenFrames = 0;
  std::vector<Vector3> playerTargets{{-1.2f, 0, 4.6f}, {1.4f, 0, 5.2f}, {0.3f, 0, 3.4f}, {-2.f, 0, 5.5f}};

  void SetUp() override {
    OpponentTest::SetUp();
    referee = content::BuildKitchenReferee();
    conductor->referee = referee;
    content::BuildPlayerTargetArea();
    ShotZoneHighlighter* aiCourt = content::BuildOpponentTargetArea();
    aim = content::BuildAiAim();
    spots = engine::Resources::Load<SerivceData>(content::kServiceSpots);
    aiCourtCollider = aiCourt->courtCollider.get();
  }

  void Say(const std::string& line) {
    const std::string text = fmt::format("{:6.3f} s  {}", engine::Time::time(), line);
    std::printf("%s\n", text.c_str());
    lines.push_back(text);
  }
  static std::string V(const Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.z, v.y); }

  // Both characters on their stances for the court, the ball in the server's hand.
  void SetUpPoint(PlayerType server, ServicePosition court, int playerHits) {
    runtime->currentServer = server;
    runtime->currentServicePosition = court;
    const ServiceInfo* stance = spots ? spots->Find(court) : nullptr;
    ASSERT_TRUE(stance);
    MakeOpponent(stance->aiData.position);
    ai->aiHit->transform()->set_rotation(stance->aiData.rotation);
    ai->aiHit->aiAim = aim;
    ai->SetAiZone(aiCourtCollider);
    player = MakeScripted(stance->playerData.position);
    player->opponent = locomotion;
    player->autoHits = 0;
    player->target = playerTargets[0];
    pendingHits = playerHits;
    conductor->playerHit = player;

    auto* hand = engine::GameObject::Create("PlayerHand", player->transform());
    hand->transform()->set_localPosition({-0.3f, 1.f, 0.35f});
    ball = server == PlayerType::AI ? shots->InstantiateBall(PlayerType::AI, nullptr, ai) : LooseBall(Vector3(0));
    if (server == PlayerType::Player) ball->transform()->SetParent(hand->transform(), false);
    ai->SetCloneBall(ball);
    conductor->ball = ball;
    player->currentBall = ball;
    Listen();
    Say(fmt::format("point: {} serves from the {}", server == PlayerType::AI ? "the opponent" : "the player",
                    court == ServicePosition::RightCourt ? "right court" : "left court"));
    ball->ResetProperties();
    GameActions::PlayerInstantiate();
    if (server == PlayerType::AI) {
      ai->SetAIService();
    } else {
      ai->SetAILocomotion();
    }
  }

  ScriptedPlayer* MakeScripted(const Vector3& at) {
    auto& world = engine::World::Get();
    world.BeginBuild(nullptr);
    auto* go = engine::GameObject::Create("Player");
    go->transform()->set_position(at);
    auto* zone = engine::GameObject::Create("PlayerZone", go->transform());
    zone->set_layer(content::layers::HitZone);
    zone->transform()->set_localPosition({0, 1.25f, 0.5f});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->size = {4.f, 2.5f, 3.f};
    box->isTrigger = true;
    auto* detector = zone->AddComponent<ColliderDetector>();
    detector->tagsToDetect = {"Ball"};
    auto* p = go->AddComponent<ScriptedPlayer>();
    p->colliderDetector = detector;
    world.EndBuild();
    return p;
  }

  void Listen() {
    TennisBall::OnBounce.AddFunction([this](std::string layer) {
      Say(fmt::format("bounce on {} at {}", layer, V(ball->transform()->position())));
    }, ball);
    GameActions::OnServiceHit.AddFunction([this] {
      Say("serve landed");
      player->autoHits = pendingHits;
    }, player);
    GameActions::TargetPositionForPlayer.AddFunction([this](Vector3 t) { Say("opponent announces " + V(t)); }, player);
    GameActions::OnOpponentHitBall.AddFunction([this] {
      ++opponentStrikes;
      Say(fmt::format("opponent strikes {} to {}", ToString(ball->currentShot ? ball->currentShot->shotType : ShotType::Any),
                      V(ball->targetPosition)));
    }, player);
    GameActions::OnBallHitByOwner.AddFunction([this](Vector3 t) { Say("player strikes to " + V(t)); }, player);
    GameActions::OnTwoGroundBounces.AddFunction([this] {
      if (rallyEnds++ > 0) return;
      HitterBase* last = ball->LastHitBy();
      // The rally is lost by the side that did not hit last; a serve records no hitter.
      const bool playerWins = last && last == static_cast<HitterBase*>(player);
      Say(fmt::format("rally end: last hit by {}, point to {}", last ? last->ClassName() : "nobody (serve)",
                      playerWins ? "the player" : "the opponent"));
    }, player);
  }

  // Plays until the rally ends, counting frames the opponent stands in the kitchen illegally.
  void PlayOut(double seconds) {
    if (runtime->currentServer == PlayerType::Player) {
      Step(8);
      player->ServiceShotForBoth();
      Say("player serves to " + V(player->target));
    }
    size_t next = 1;
    int seenHits = 0;
    for (double t = 0; t < seconds && rallyEnds == 0; t += kDt) {
      Step();
      if (player->executed != seenHits) {
        seenHits = player->executed;
        player->target = playerTargets[next++ % playerTargets.size()];
      }
      const Vector3 p = Where();
      if (referee->IsPointInKitchenBoundary(p) && !referee->IsAILegallyAllowedInKitchen()) ++illegalKitchenFrames;
    }
    RunSeconds(0.5);
    for (auto& l : log->lines())
      if (l.type == engine::LogType::Error) ADD_FAILURE() << l.text;
  }

  std::shared_ptr<SerivceData> spots;
  engine::Collider* aiCourtCollider = nullptr;
  int pendingHits = 0;
};

TEST_F(OpponentRallyTest, OpponentServesFromTheRightCourtAndReturnsBalls) {
  SetUpPoint(PlayerType::AI, ServicePosition::RightCourt, 3);
  PlayOut(30.0);
  EXPECT_EQ(rallyEnds, 1);
  EXPECT_GE(opponentStrikes, 1);
  EXPECT_EQ(illegalKitchenFrames, 0);
}

TEST_F(OpponentRallyTest, OpponentServesFromTheLeftCourt) {
  SetUpPoint(PlayerType::AI, ServicePosition::LeftCourt, 3);
  PlayOut(30.0);
  EXPECT_EQ(rallyEnds, 1);
  EXPECT_EQ(illegalKitchenFrames, 0);
}

TEST_F(OpponentRallyTest, PlayerServesAndTheOpponentAnswers) {
  SetUpPoint(PlayerType::Player, ServicePosition::RightCourt, 3);
  PlayOut(30.0);
  EXPECT_EQ(rallyEnds, 1);
  EXPECT_GE(opponentStrikes, 1);
  EXPECT_EQ(illegalKitchenFrames, 0);
}

}  // namespace

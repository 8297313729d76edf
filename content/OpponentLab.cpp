/*
 * Plays a list of points between the computer opponent and a scripted player and logs what happens
 * in each. Start launches PlayAll, which appends a Report, lets PlayPoint set up and watch the
 * point, then clears the actors away before the next one. The handlers set in Listen and the
 * watching loop both write to the last entry of reports, so a report has to be appended before its
 * point begins. The referee, the ball and the two sides last for one point, while the court, shot
 * manager and aim marker serve the whole run.
 */
#include "content/OpponentLab.h"

#include <fmt/format.h>

#include <cstdio>

#include "content/Content.h"
#include "content/LabPlayerHitter.h"
#include "content/Opponent.h"
#include "content/Rally.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "data/RuntimeVariables.h"
#include "players/AIHitt.h"
#include "players/AiAim.h"
#include "players/AiPlayer.h"
#include "players/NavMeshLocomotion.h"
#include "rally/ColliderDetector.h"
#include "rally/DinkingManager.h"
#include "rally/GameActions.h"
#include "rally/SerivceData.h"
#include "rally/ShotManager.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/TennisBall.h"

using engine::Vector3;

namespace {
// The scripted player's hit zone: a box around it, reaching forward.
const Vector3 kPlayerZoneCentre{0.f, 1.25f, 0.5f};
const Vector3 kPlayerZoneSize{4.f, 2.5f, 3.f};
const Vector3 kPlayerHand{-0.3f, 1.f, 0.35f};
// Frames the player waits before it serves, so that both sides have woken.
constexpr int kFramesBeforePlayerServe = 8;

// Height is dropped, so a spot reads as a place on the court plan: (1.4, 0.9, 5.2) gives "(1.40,
// 5.20)".
std::string V(const Vector3& v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.z); }

LabPlayerHitter* MakeLabPlayer(const Vector3& at, const engine::Quaternion& facing) {
  // Built as one piece, so the hitter wakes with its zone set, as from the editor.
  auto& world = engine::World::Get();
  world.BeginBuild(nullptr);
  auto* go = engine::GameObject::Create("LabPlayer");
  go->transform()->SetPositionAndRotation(at, facing);
  auto* zone = engine::GameObject::Create("LabPlayerZone", go->transform());
  zone->set_layer(content::layers::HitZone);
  zone->transform()->set_localPosition(kPlayerZoneCentre);
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->size = kPlayerZoneSize;
  box->isTrigger = true;
  auto* detector = zone->AddComponent<ColliderDetector>();
  detector->tagsToDetect = {"Ball"};
  auto* hand = engine::GameObject::Create("LabPlayerHand", go->transform());
  hand->transform()->set_localPosition(kPlayerHand);
  auto* hitter = go->AddComponent<LabPlayerHitter>();
  hitter->colliderDetector = detector;
  hitter->hand = hand->transform();
  world.EndBuild();
  return hitter;
}
}  // namespace

namespace content {

// The lab's references are filled in after AddComponent, so Awake must not rely on them; they are
// first read when PlayAll sets up a point. The opponent's target half is kept because SetUpPoint
// passes its collider to each new opponent.
void RegisterOpponentLabScene() {
  engine::SceneManager::Register("OpponentLab", [] {
    BuildCourtColliders();
    BuildOpponentNavSurface();
    BuildPlayerTargetArea();
    ShotZoneHighlighter* opponentTarget = BuildOpponentTargetArea();
    auto* lab = engine::GameObject::Create("OpponentLab")->AddComponent<OpponentLab>();
    lab->shotManager = BuildShotManager();
    lab->aiAim = BuildAiAim();
    lab->opponentTargetHalf = opponentTarget->courtCollider;
  });
}

}  // namespace content

engine::Component* OpponentLab::player() const { return player_.get(); }
engine::Component* OpponentLab::aiPlayer() const { return ai_.get(); }
HitterBase* OpponentLab::playerHitter() const { return player_.get(); }
// Null between points as well, since TearDownPoint empties ai_.
HitterBase* OpponentLab::aiHitter() const { return ai_ ? ai_->aiHit.get() : nullptr; }

void OpponentLab::Awake() { MatchConductor::SetInstance(this, this); }

// Gives up the conductor's place only while still holding it, so a conductor that has since taken
// over is not unseated.
void OpponentLab::OnDestroy() {
  if (MatchConductor::Instance() == this) MatchConductor::SetInstance(nullptr, nullptr);
}

// SetUpPoint refuses to play without the run-time state, so one is made here when the scene starts
// without it.
void OpponentLab::Start() {
  if (!RuntimeVariables::Instance()) engine::GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
  StartCoroutine(PlayAll());
}

void OpponentLab::Say(const std::string& line) {
  std::string text = fmt::format("{:7.3f} s  {}", engine::Time::time(), line);
  if (printLines) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
  }
  // Current() is reports.back(), which is undefined on an empty vector; a line said before the
  // first point is therefore not stored.
  if (!reports.empty()) Current().events.push_back(std::move(text));
}

engine::Routine OpponentLab::PlayAll() {
  for (const Point& point : points) {
    Report report;
    report.point = point;
    reports.push_back(std::move(report));
    co_await PlayPoint(point);
    TearDownPoint();
    co_await engine::NextFrame();
  }
  finished = true;
  int playerWins = 0;
  // Each playerWon adds 0 or 1 and the opponent gets the remainder: four reports with one win
  // print 1 and 3.
  for (const Report& r : reports) playerWins += r.playerWon;
  if (printLines)
    std::printf("OpponentLab: %zu points played, %d to the player, %zu to the opponent.\n", reports.size(), playerWins,
                reports.size() - static_cast<size_t>(playerWins));
}

// Returns false when something needed is missing, which makes PlayPoint end at once. Objects
// already made by then stay in their references for TearDownPoint to destroy.
bool OpponentLab::SetUpPoint(const Point& point) {
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  auto spots = engine::Resources::Load<SerivceData>(content::kServiceSpots);
  const ServiceInfo* stance = spots ? spots->Find(point.court) : nullptr;
  auto opponentTemplate = engine::Resources::Load<engine::Template>(content::kOpponentTemplate);
  if (!runtime || !stance || !opponentTemplate || !shotManager) {
    Say("the lab lacks its run-time state, serve spots, opponent template or shot manager; no point is played");
    return false;
  }
  // Written before the referee, the two sides and the ball are made, so whatever reads them while
  // waking finds this point's server and court.
  runtime->currentServer = point.server;
  runtime->currentServicePosition = point.court;
  referee_ = content::BuildKitchenReferee();

  AiPlayer* ai = engine::Instantiate(opponentTemplate)->GetComponent<AiPlayer>();
  ai_ = ai;
  // The serve spot is applied to the hitter's transform, not the template's root. PlayPoint reads
  // the same transform when it checks the kitchen.
  ai->aiHit->transform()->SetPositionAndRotation(stance->aiData.position, stance->aiData.rotation);
  ai->aiHit->aiAim = aiAim;
  ai->SetAiZone(opponentTargetHalf.get());
  LabPlayerHitter* player = MakeLabPlayer(stance->playerData.position, stance->playerData.rotation);
  player_ = player;
  player->targets = playerTargets;
  player->opponent = ai->navMeshLocomotion;

  ball_ = shotManager->InstantiateBall(point.server, player, ai);
  if (!ball_) return false;
  // The handlers go in before the notices and state changes below, so events raised by those calls
  // are logged too. The report is already in the list, so its size serves as the point's number,
  // starting at 1.
  Listen();
  Say(fmt::format("point {}: {} serves from the {}", reports.size(), point.server == PlayerType::AI ? "the opponent" : "the player",
                  point.court == ServicePosition::RightCourt ? "right court" : "left court"));
  ball_->ResetProperties();
  GameActions::PlayerInstantiate();
  if (point.server == PlayerType::AI)
    ai->SetAIService();
  else
    ai->SetAILocomotion();
  return true;
}

// Handlers are registered against this point's ball or player, which TearDownPoint destroys, while
// the lab goes on. They look both up again through the references when called, and cope with
// either being gone. The point is copied because a reference into reports would dangle once the
// vector grows.
void OpponentLab::Listen() {
  TennisBall* ball = ball_.get();
  LabPlayerHitter* player = player_.get();
  const Point point = Current().point;
  TennisBall::OnBounce.AddFunction([this](std::string layer) {
    if (TennisBall* b = ball_.get()) Say(fmt::format("bounce on {} at {}", layer, V(b->transform()->position())));
  }, ball);
  // The player's allowance of returns is granted when the serve lands, 3 with the default points.
  GameActions::OnServiceHit.AddFunction([this, point] {
    Say("serve landed");
    if (LabPlayerHitter* p = player_.get()) p->hitsLeft = point.playerReturns;
  }, player);
  GameActions::TargetPositionForPlayer.AddFunction([this](Vector3 t) { Say("opponent announces " + V(t)); }, player);
  GameActions::OnOpponentHitBall.AddFunction([this] {
    ++Current().opponentStrikes;
    TennisBall* b = ball_.get();
    Say(fmt::format("opponent strikes {} to {}", b && b->currentShot ? ToString(b->currentShot->shotType) : "?",
                    b ? V(b->targetPosition) : "?"));
  }, player);
  GameActions::OnBallHitByOwner.AddFunction([this](Vector3 t) {
    ++Current().playerStrikes;
    Say("player strikes to " + V(t));
  }, player);
  GameActions::OnTwoGroundBounces.AddFunction([this] {
    // The first notice decides the point. The count goes from 0 to 1 and the handler continues; a
    // second notice finds 1, raises it to 2 and leaves the winner alone.
    if (Current().rallyEnds++ > 0) return;
    TennisBall* b = ball_.get();
    HitterBase* last = b ? b->LastHitBy() : nullptr;
    // The rally is lost by the side that did not hit last; a serve records no hitter.
    Current().playerWon = last && last == static_cast<HitterBase*>(player_.get());
    Say(fmt::format("rally end: last hit by {}, point to {}", last ? last->ClassName() : "nobody (a serve)",
                    Current().playerWon ? "the player" : "the opponent"));
  }, player);
}

// The point is taken by value so that the coroutine owns its copy across the frames it waits.
engine::Routine OpponentLab::PlayPoint(Point point) {
  if (!SetUpPoint(point)) co_return;
  if (point.server == PlayerType::Player) {
    for (int i = 0; i < kFramesBeforePlayerServe; ++i) co_await engine::NextFrame();
    if (LabPlayerHitter* p = player_.get()) {
      p->ServiceShotForBoth();
      Say("player serves to " + V(p->GetTargetPosition()));
    }
  }
  // The time limit runs from here: after the strike when the player serves, but straight after
  // set-up when the opponent does, so its serve preparation counts towards maxPointSeconds.
  const float started = engine::Time::time();
  while (Current().rallyEnds == 0 && engine::Time::time() - started < maxPointSeconds) {
    co_await engine::NextFrame();
    DinkingManager* referee = referee_.get();
    AiPlayer* ai = ai_.get();
    if (referee && ai && ai->aiHit) {
      const Vector3 at = ai->aiHit->transform()->position();
      // Adds one per frame, so the figure depends on the frame rate: half a second of illegal
      // standing at 60 frames a second adds 30.
      if (referee->IsPointInKitchenBoundary(at) && !referee->IsAILegallyAllowedInKitchen()) ++Current().illegalKitchenFrames;
    }
  }
  if (Current().rallyEnds == 0) Say("no rally end in time");
  // The handlers are still in place during this wait, so late bounces and strikes go into the same
  // report.
  co_await engine::Wait(afterRallySeconds);
}

// Each reference is tested first because set-up may have stopped halfway. The aim marker belongs
// to the scene and is used again, so it is hidden rather than destroyed.
void OpponentLab::TearDownPoint() {
  if (AiPlayer* ai = ai_.get()) engine::Destroy(ai->gameObject());
  if (LabPlayerHitter* p = player_.get()) engine::Destroy(p->gameObject());
  if (TennisBall* b = ball_.get()) engine::Destroy(b->gameObject());
  if (DinkingManager* r = referee_.get()) engine::Destroy(r->gameObject());
  if (AiAim* aim = aiAim.get()) aim->gameObject()->SetActive(false);
  // Emptied at once so that the conductor's getters return null until the next point is set up.
  ai_.reset();
  player_.reset();
  ball_.reset();
  referee_.reset();
}

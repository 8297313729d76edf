/*
 * Runs a practice session in which a person serves once and then returns balls fed from the far
 * side. The scene builder wires up the lab, and Start launches Practice, which makes the player
 * and ball, waits for the serve to finish, then alternates between Feed and a wait for the
 * outcome. OnCourtBounce reports a landed return to that wait through returned_. One ball is used
 * throughout: each feed resets it and sends it off again.
 */
#include "content/PlayerLab.h"

#include <fmt/format.h>

#include <cstdio>

#include "content/Content.h"
#include "content/Players.h"
#include "content/Rally.h"
#include "content/templates/Templates.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "match/CameraManager.h"
#include "data/RuntimeVariables.h"
#include "players/LocomotionState.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "rally/DinkingManager.h"
#include "rally/GameActions.h"
#include "rally/SerivceData.h"
#include "rally/ShotManager.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/StateMachine.h"
#include "rally/TennisBall.h"

namespace content {

void RegisterPlayerLabScene() {
  engine::SceneManager::Register("PlayerLab", [] {
    // Started on its own, the lab brings the run-time state the player's body comes from.
    if (!RuntimeVariables::Instance()) engine::GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
    BuildCourtColliders();
    auto* lab = engine::GameObject::Create("PlayerLab")->AddComponent<PlayerLab>();
    lab->shotManager = BuildShotManager();
    lab->targetArea = BuildPlayerTargetArea();
    lab->referee = BuildKitchenReferee();
    // The camera rig is optional: if it cannot be loaded, cameras stays empty and Practice skips
    // the camera step.
    if (auto rig = engine::Resources::Load<engine::Template>(templates::kMatchCameraRig))
      if (engine::GameObject* made = engine::Instantiate(*rig))
        lab->cameras = made->GetComponentInChildren<CameraManager>(true);
  });
}

}  // namespace content

namespace {
constexpr const char* kBackdrop = content::kEnvScene;
}

engine::Component* PlayerLab::player() const { return human.get(); }

// Null until Practice has spawned the player.
HitterBase* PlayerLab::playerHitter() const {
  Player* p = human.get();
  return p ? p->hitting.get() : nullptr;
}

void PlayerLab::Awake() { MatchConductor::SetInstance(this, this); }

void PlayerLab::Print(std::string line) {
  line = fmt::format("{:7.2f} s  {}", engine::Time::time(), line);
  if (printLines) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  // Moved last, because the text must still be whole when it is printed above.
  lines.push_back(std::move(line));
}

// The backdrop is loaded additively, so the lab's own objects stay, and is left out when it is not
// registered. The listener's id is kept because OnDestroy needs it to remove the handler.
void PlayerLab::Start() {
  if (engine::SceneManager::IsRegistered(kBackdrop)) engine::SceneManager::LoadScene(kBackdrop, engine::LoadSceneMode::Additive);
  bounceListener_ = GameActions::OnBallHitCourt.AddFunction([this] { OnCourtBounce(); }, this);
  StartCoroutine(Practice());
}

void PlayerLab::OnDestroy() { GameActions::OnBallHitCourt.RemoveById(bounceListener_); }

// The last hitter tells a return from a serve or feed. Since returned_ is set on landing and not
// at the strike, a ball the player hits that never reaches the court does not count as returned.
void PlayerLab::OnCourtBounce() {
  TennisBall* b = ball.get();
  Player* p = human.get();
  if (!b || !p) return;
  if (b->LastHitBy() == p->hitting.get()) {
    returned_ = true;
    ++returns;
    const engine::Vector3 at = b->transform()->position();
    Print(fmt::format("return {} lands at ({:.2f}, {:.2f})", returns, at.x, at.z));
  } else {
    ballDown_ = true;
  }
}

engine::Routine PlayerLab::Practice() {
  // The run-time state reads its character list at its first frame.
  co_await engine::NextFrame();
  ShotManager* shots = shotManager.get();
  auto spots = engine::Resources::Load<SerivceData>(content::kServiceSpots);
  const ServiceInfo* right = spots ? spots->Find(ServicePosition::RightCourt) : nullptr;
  // Without these nothing can be played, so the session ends with a message while the scene stays
  // up.
  if (!shots || !shots->ballPrefab || !right) {
    Print("PlayerLab: no shot service, ball or serve spot; nothing to practise.");
    co_return;
  }
  human = content::SpawnPlayer(right->playerData.position, targetArea.get());
  Player* p = human.get();
  if (!p) {
    Print("PlayerLab: the player could not be made.");
    co_return;
  }
  engine::GameObject* made = engine::Instantiate(*shots->ballPrefab);
  ball = made ? made->GetComponent<TennisBall>() : nullptr;
  // The shot manager, the player and the lab must all hold this same ball, as Feed moves it
  // directly but strikes it through the shot manager.
  shots->currentBall = ball;
  p->SetCloneBall(ball.get());
  if (TennisBall* b = ball.get(); b && p->playerBallHand) b->transform()->SetParent(p->playerBallHand.get(), false);
  GameActions::PlayerInstantiate();
  if (CameraManager* cams = cameras.get()) {
    cams->gameObject()->SetActive(true);
    cams->targetTransform = p->hitting->transform();
    cams->SetActiveCamera("ServiceCamera");
  }
  co_await engine::NextFrame();
  p->SetServiceState();
  Print("PlayerLab: serve with Space (or wait 5 s); then return the fed balls with J, K, L or I.");

  // Entering LocomotionState is taken as the sign that the serve is over. A player that has gone
  // also ends the wait, so the coroutine cannot hang here.
  co_await engine::WaitUntil([this] {
    Player* who = human.get();
    return !who || who->statemachine->GetStateComponent<LocomotionState>() != nullptr;
  });
  Print("serve landed");
  while (human) {
    co_await engine::Wait(feedPause);
    Feed();
    // Taken after the feed and captured by value. With the defaults, a ball fed at 10.0 s is
    // watched until just past 16.0 s, and the next follows 1.2 s later.
    const float fedAt = engine::Time::time();
    // Until the return lands, the fed ball bounces twice, stops, or the time is up.
    co_await engine::WaitUntil([this, fedAt] {
      TennisBall* b = ball.get();
      return !b || returned_ || !b->isMoving || b->numberCourtBounces >= 2 ||
             engine::Time::time() - fedAt > maxRallySeconds;
    });
    if (!returned_) Print("missed");
  }
}

void PlayerLab::Feed() {
  TennisBall* b = ball.get();
  ShotManager* shots = shotManager.get();
  if (!b || !shots) return;
  // Cleared before the new shot; a leftover returned_ would end the next wait immediately.
  returned_ = ballDown_ = false;
  const engine::Vector3 from(engine::Random::Range(-1.5f, 1.5f), feederSpot.y, feederSpot.z);
  // With the default ranges the ball lands between the kitchen line and the baseline: z -3.0 is
  // 0.87 behind the line at -2.13, and z -5.8 is 0.905 short of the baseline at -6.705.
  const engine::Vector3 landing(engine::Random::Range(landingX.x, landingX.y), 0.f,
                                engine::Random::Range(landingZ.x, landingZ.y));
  // Detached first, so the ball no longer follows the player's hand when it is placed at the
  // feeder. The reset also comes before the shot, so it cannot undo what ExecuteShot sets.
  b->transform()->SetParent(nullptr, true);
  b->ResetProperties();
  b->transform()->set_position(from);
  // As the opponent does: the landing point first, then the shot, then the strike notice.
  GameActions::InvokeTargetPositionForPlayer(landing);
  shots->ExecuteShot(ShotType::Flat, from, landing);
  GameActions::InvokeOpponentHitBall();
  ++feeds;
  Print(fmt::format("feed {} to ({:.2f}, {:.2f})", feeds, landing.x, landing.z));
}

/*
 * Runs a series of ball launches as one coroutine and writes a text log of what the ball did.
 * Start subscribes to the ball and game events and then starts the coroutine, which launches one
 * ball at a time and waits for it to stop or time out. Meanwhile each bounce is noted in two
 * steps: the event handler stores the layer and the speed before, and LateUpdate adds the velocity
 * after and the events raised since. The coroutine and the handler also call LateUpdate directly
 * to flush a waiting contact.
 */
#include "content/BallLab.h"

#include <fmt/format.h>

#include <cstdio>

#include "content/Rally.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "rally/GameActions.h"
#include "rally/ShotManager.h"
#include "rally/TennisBall.h"

namespace {
// Where a launch starts from.
struct Stance {
  const char* name;
  float z;       // distance from the net
  float height;  // of the racket
};
constexpr Stance kStances[] = {{"baseline", 7.0f, 1.0f}, {"kitchen line", 2.3f, 0.6f}};
constexpr float kDeepTargetZ = 4.5f;
constexpr float kLobTargetZ = 5.5f;
constexpr float kDinkTargetZ = 1.0f;
constexpr float kCrossCourtX = 1.5f;

std::string V(const engine::Vector3& v) { return fmt::format("({:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z); }

// towards is the sign of the half aimed at, 1 or -1. A launch from side -1 passes 1, so a dink
// lands at (0, 0, 1) and a lob at (-1.5, 0, 5.5).
engine::Vector3 TargetFor(ShotType type, float towards) {
  switch (type) {
    case ShotType::Dink: return {0.f, 0.f, towards * kDinkTargetZ};
    case ShotType::DropOrLob: return {-kCrossCourtX, 0.f, towards * kLobTargetZ};
    default: return {-kCrossCourtX, 0.f, towards * kDeepTargetZ};
  }
}
}  // namespace

namespace content {

void RegisterBallLabScene() {
  engine::SceneManager::Register("BallLab", [] {
    BuildCourtColliders();
    ShotManager* manager = BuildShotManager();
    auto* lab = engine::GameObject::Create("BallLab")->AddComponent<BallLab>();
    lab->shotManager = manager;
  });
}

}  // namespace content

// The line is moved into the list last, since printing still needs it.
void BallLab::Print(std::string line) {
  if (printLines) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  lines.push_back(std::move(line));
}

void BallLab::Start() {
  bounceId_ = TennisBall::OnBounce.AddFunction([this](std::string layer) { OnBallBounce(std::move(layer)); }, this);
  listenerIds_[0] = GameActions::OnBallHitCourt.AddFunction([this] { events_.push_back("OnBallHitCourt"); }, this);
  listenerIds_[1] = GameActions::OnTwoGroundBounces.AddFunction([this] { events_.push_back("OnTwoGroundBounces"); }, this);
  listenerIds_[2] = GameActions::OnBallStopped.AddFunction([this] { events_.push_back("OnBallStopped"); }, this);
  StartCoroutine(RunLaunches());
}

// The events are static and outlive this component, and their handlers capture this, so each must
// be removed by the id that Start stored.
void BallLab::OnDestroy() {
  TennisBall::OnBounce.RemoveById(bounceId_);
  GameActions::OnBallHitCourt.RemoveById(listenerIds_[0]);
  GameActions::OnTwoGroundBounces.RemoveById(listenerIds_[1]);
  GameActions::OnBallStopped.RemoveById(listenerIds_[2]);
}

// Only the state before the bounce is taken here. Clearing events_ means the contact's line lists
// just what is raised from this point until it is printed.
void BallLab::OnBallBounce(std::string layerName) {
  TennisBall* ball = ball_.get();
  if (!ball) return;
  // A second bounce in the same frame would overwrite the first, so the waiting one is printed
  // now, with the ball's velocity as it stands.
  if (contactPending_) LateUpdate();
  contactPending_ = true;
  contactLayer_ = std::move(layerName);
  speedBefore_ = ball->CurrentSpeed();
  events_.clear();
}

void BallLab::LateUpdate() {
  TennisBall* ball = ball_.get();
  if (!contactPending_ || !ball) return;
  contactPending_ = false;
  // The lowest point of the ball: its centre moved down by one radius.
  const engine::Vector3 point = ball->transform()->position() - engine::Vector3(0, ball->ballRadius, 0);
  std::string raised;
  for (auto& e : events_) raised += (raised.empty() ? "" : ", ") + e;
  Print(fmt::format("  contact {:<6} at {} speed {:.3f} -> {:.3f} m/s, events: {}", contactLayer_, V(point), speedBefore_,
                    engine::math::Magnitude(ball->velocity), raised.empty() ? "none" : raised));
  events_.clear();
}

engine::Routine BallLab::RunLaunches() {
  ShotManager* manager = shotManager.get();
  if (!manager || manager->shotTypeMap.empty() || !manager->ballPrefab) {
    Print("BallLab: no shot manager with shot types and a ball template; nothing to launch.");
    finished = true;
    co_return;
  }
  // The types are copied out first, so the loop holds no iterator into the manager's map while the
  // coroutine is suspended.
  std::vector<ShotType> types;
  for (auto& [type, data] : manager->shotTypeMap) types.push_back(type);
  // Side -1 is the player's half and 1 the opponent's. With two stances each, every shot type is
  // launched four times; five types would make 20 launches.
  for (float side : {-1.f, 1.f}) {
    for (const auto& stance : kStances) {
      for (ShotType type : types) {
        if (TennisBall* old = ball_.get()) engine::Destroy(old->gameObject());
        engine::GameObject* made = engine::Instantiate(*manager->ballPrefab);
        ball_ = made->GetComponent<TennisBall>();
        manager->currentBall = ball_;
        const engine::Vector3 start(kCrossCourtX, stance.height, side * stance.z);
        const engine::Vector3 target = TargetFor(type, -side);
        co_await engine::NextFrame();
        // The ball may have been destroyed while the coroutine was suspended, so it is looked up
        // again and the launch skipped if it is gone.
        TennisBall* ball = ball_.get();
        if (!ball) continue;
        manager->ExecuteShot(type, start, target);
        Print(fmt::format("{} from the {} of the {} half {} to {}: T {:.3f} s, launch {}", ToString(type), stance.name,
                          side < 0 ? "player's" : "opponent's", V(start), V(target), ball->currentTravelTime,
                          V(ball->velocity)));
        const float started = engine::Time::time();
        // Ends when the ball is gone, has stopped, or has been watched for longer than
        // maxFlightSeconds; the summary then says "still flying" for a ball that timed out.
        co_await engine::WaitUntil([this, started] {
          TennisBall* b = ball_.get();
          return !b || !b->isMoving || engine::Time::time() - started > maxFlightSeconds;
        });
        LateUpdate();  // the stopping contact's line comes before the summary
        if (TennisBall* b = ball_.get())
          Print(fmt::format("  {} at {} after {} court and {} ground contacts", b->isMoving ? "still flying" : "stopped",
                            V(b->transform()->position()), b->numberCourtBounces, b->groundBounceCount));
      }
    }
  }
  finished = true;
  Print("BallLab: every launch done.");
}

#include "tools/Autopilot.h"

#include <algorithm>

#include "content/InputBindings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "match/ControlGuidePanel.h"
#include "match/GameManager.h"
#include "players/LocomotionState.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "players/ServiceState.h"
#include "rally/StateMachine.h"
#include "rally/TennisBall.h"

namespace {
constexpr const char* kRallyShots[] = {content::input::kTopSpin, content::input::kTopSpin, content::input::kSlice,
                                       content::input::kLob};
}  // namespace

Autopilot* Autopilot::Create(std::uint64_t seed) {
  engine::GameObject* go = engine::GameObject::Create("Autopilot");
  engine::DontDestroyOnLoad(go);
  go->SetActive(false);
  auto* bot = go->AddComponent<Autopilot>();
  bot->rng_.seed(seed);
  go->SetActive(true);
  return bot;
}

float Autopilot::Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

void Autopilot::Stick(const engine::Vector2& v) {
  engine::Input::scripted().SetAxis(content::input::kMoveHorizontal, v.x);
  engine::Input::scripted().SetAxis(content::input::kMoveVertical, v.y);
}

void Autopilot::Update() {
  GameManager* match = GameManager::Instance();
  if (match != match_.get()) {
    // A new point: forget the last one's plans.
    match_ = match;
    serveAt_ = -1.f;
    guideAt_ = -1.f;
    swingDecided_ = false;
    Stick({0.f, 0.f});
  }
  if (!match) return;
  ControlGuide(*match);
  if (!match->player || !match->player->statemachine) return;
  if (match->player->statemachine->GetStateComponent<ServiceState>())
    Serve(*match);
  else
    Rally(*match);
}

void Autopilot::ControlGuide(GameManager& match) {
  ControlGuidePanel* guide = match.controlGuidePanel.get();
  if (!guide || !guide->gameObject()->activeInHierarchy() || !guide->continueButton) return;
  const float now = engine::Time::time();
  if (guideAt_ < 0.f) guideAt_ = now + Uniform(serveThinkMin, serveThinkMax);
  if (now >= guideAt_ && guide->continueButton->interactable) guide->continueButton->onClick.Invoke();
}

void Autopilot::Serve(GameManager& match) {
  TennisBall* ball = match.cloneBall.get();
  const bool inHand = ball && match.player->playerBallHand && ball->transform()->parent() == match.player->playerBallHand.get();
  if (!inHand) return;
  const float now = engine::Time::time();
  if (serveAt_ < 0.f) {
    serveAt_ = now + Uniform(serveThinkMin, serveThinkMax);
    // Deep into the service box, a little to either side.
    serveAim_ = {Uniform(-0.4f, 0.4f), Uniform(0.6f, 1.f)};
  }
  Stick(serveAim_);
  if (now >= serveAt_) {
    engine::Input::scripted().Press(content::input::kService);
    serveAt_ = now + 2.f;
  }
}

void Autopilot::Rally(GameManager& match) {
  TennisBall* ball = match.cloneBall.get();
  PlayerHit* hitter = match.player->hitting.get();
  auto* locomotion = match.player->statemachine->GetStateComponent<LocomotionState>();
  if (!ball || !hitter || !locomotion) return;
  const bool ours = ball->LastHitBy() == hitter;

  // The body is the stick's to steer: run to just behind where the ball will land.
  if (!ours && ball->IsMoving() && locomotion->isPlayerAllowToMove) {
    const engine::Vector3 at = hitter->transform()->position();
    engine::Vector3 goal = ball->TargetPosition();
    goal.z -= standBehind;
    const engine::Vector2 d{goal.x - at.x, goal.z - at.z};
    const float len = glm::length(d);
    Stick(len < 0.15f ? engine::Vector2(0.f) : d / std::max(len, stickRange));
  } else if (ours || !ball->IsMoving()) {
    Stick({0.f, 0.f});
  }

  // The ball on its way in: press a little before it reaches the hit zone (the hitter keeps the
  // press for a moment), or now and then not in time.
  const engine::Vector3 v = ball->velocity;
  const engine::Vector3 toMe = hitter->transform()->position() - ball->transform()->position();
  const float speed = glm::length(engine::Vector2(v.x, v.z));
  // A ball that may not be hit yet (a serve before its bounce) is let come.
  const bool incoming = !ours && ball->IsMoving() && ball->CanBeHit() && v.z < 0.f && toMe.z < 0.f && speed > 0.1f;
  if (!incoming) {
    swingDecided_ = false;
    return;
  }
  if (swingDecided_) return;
  const float secondsAway = glm::length(engine::Vector2(toMe.x, toMe.z)) / speed;
  if (secondsAway > Uniform(pressLeadMin, pressLeadMax)) return;
  swingDecided_ = true;
  if (Uniform(0.f, 1.f) < missChance) return;
  shot_ = locomotion->IsDinkingMode() ? content::input::kDink : kRallyShots[std::uniform_int_distribution<int>(0, 3)(rng_)];
  // Aim for a corner of the opponent's half, as a player trying to win the point would.
  Stick({Uniform(0.f, 1.f) < 0.5f ? -Uniform(0.6f, 1.f) : Uniform(0.6f, 1.f), Uniform(0.3f, 1.f)});
  engine::Input::scripted().Press(shot_);
}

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
    swingAt_ = -1.f;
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
  const float now = engine::Time::time();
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

  // The ball in the zone: decide once whether and when to swing.
  if (hitter->ballIsTriggered && !ours && hitter->CanExecuteHit()) {
    if (!swingDecided_) {
      swingDecided_ = true;
      const bool late = Uniform(0.f, 1.f) < missChance;
      swingAt_ = late ? -1.f : now + Uniform(reactionMin, reactionMax);
      shot_ = locomotion->IsDinkingMode() ? content::input::kDink
                                          : kRallyShots[std::uniform_int_distribution<int>(0, 3)(rng_)];
      // Aim somewhere in the opponent's half while the shot is chosen.
      Stick({Uniform(-0.7f, 0.7f), Uniform(-0.3f, 0.6f)});
    }
    if (swingAt_ >= 0.f && now >= swingAt_) {
      engine::Input::scripted().Press(shot_);
      swingAt_ = -1.f;
    }
  } else if (!hitter->ballIsTriggered) {
    swingDecided_ = false;
    swingAt_ = -1.f;
  }
}

#include "tools/Autopilot.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "content/InputBindings.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "match/ControlGuidePanel.h"
#include "match/GameManager.h"
#include "modes/LuckyShot.h"
#include "modes/LuckyShotData.h"
#include "modes/LuckyTarget.h"
#include "players/LocomotionState.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "players/ServiceState.h"
#include "rally/AimMovement.h"
#include "rally/ColliderDetector.h"
#include "rally/MatchConductor.h"
#include "rally/Shot.h"
#include "rally/ShotManager.h"
#include "rally/StateMachine.h"
#include "rally/TennisBall.h"

namespace {
using engine::Vector2;
using engine::Vector3;

// A shot button and the shot it plays, with how often the bot reaches for it in open play.
struct RallyShot {
  const char* button;
  ShotType type;
  float weight;
};
constexpr std::array<RallyShot, 3> kRallyShots{{{content::input::kTopSpin, ShotType::Flat, 0.45f},
                                                {content::input::kSlice, ShotType::Slice, 0.3f},
                                                {content::input::kLob, ShotType::DropOrLob, 0.25f}}};
constexpr RallyShot kDinkShot{content::input::kDink, ShotType::Dink, 1.f};
constexpr float kGravity = 9.81f;

// A point as seen from above: its x and z.
Vector2 Horizontal(const Vector3& p) { return {p.x, p.z}; }

// Whether the ball, launched from `from` to land at `to` after `travelTime`, passes the net (the
// plane z = 0) at least `clearance` high; a shot that does not cross the net always passes.
bool ClearsNet(const Vector3& from, const Vector3& to, float travelTime, float clearance) {
  if (travelTime <= 0.f) return false;
  if ((from.z < 0.f) == (to.z < 0.f)) return true;
  const float vy = (to.y - from.y + 0.5f * kGravity * travelTime * travelTime) / travelTime;
  const float t = travelTime * (-from.z) / (to.z - from.z);
  return from.y + vy * t - 0.5f * kGravity * t * t >= clearance;
}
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

void Autopilot::Stick(const Vector2& v) {
  engine::Input::scripted().SetAxis(content::input::kMoveHorizontal, v.x);
  engine::Input::scripted().SetAxis(content::input::kMoveVertical, v.y);
}

Vector2 Autopilot::StickTowards(const Vector2& at, const Vector2& goal) const {
  const Vector2 d = goal - at;
  const float len = glm::length(d);
  return len < closeEnough ? Vector2(0.f) : d / std::max(len, stickRange);
}

void Autopilot::Update() {
  GameManager* match = GameManager::Instance();
  if (match != match_.get()) {
    // A new point: forget the last one's plans.
    match_ = match;
    serveAt_ = -1.f;
    guideAt_ = -1.f;
    swingDecided_ = false;
    pressLead_ = -1.f;
    aimChosen_ = false;
    Stick({0.f, 0.f});
  }
  if (!match) {
    LuckyShot* round = engine::FindObjectOfType<LuckyShot>();
    if (round != round_.get()) {
      round_ = round;
      guideAt_ = -1.f;
      swingDecided_ = false;
      Stick({0.f, 0.f});
    }
    if (round) LuckyRound(*round);
    return;
  }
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

Vector2 Autopilot::ChooseAim(bool dinking) {
  float side = Uniform(0.f, 1.f) < 0.5f ? -1.f : 1.f;
  // Away from the opponent: the side of the court it is not standing on.
  if (MatchConductor* conductor = MatchConductor::Instance())
    if (HitterBase* opponent = conductor->aiHitter()) {
      const float x = opponent->transform()->position().x;
      if (x > openSideSlack) side = -1.f;
      if (x < -openSideSlack) side = 1.f;
    }
  if (dinking) return {side * Uniform(wideMin, wideMax), Uniform(dinkMin, dinkMax)};
  const bool drop = Uniform(0.f, 1.f) < shortChance;
  return {side * Uniform(wideMin, wideMax), drop ? Uniform(shortMin, shortMax) : Uniform(deepMin, deepMax)};
}

std::string Autopilot::ChooseShot(const ShotManager* shots, const Vector3& from, const Vector3& to, bool dinking) {
  const auto clears = [&](const RallyShot& s) {
    auto data = shots ? shots->GetShotData(s.type) : nullptr;
    if (!data) return false;
    const Shot shot(Shot(*data), shots->powerMultiplier, 0.f);
    return ClearsNet(from, to, shot.travelTime, netClearance);
  };
  if (dinking && clears(kDinkShot)) return kDinkShot.button;
  // The shots in the order of a weighted draw without repeats; the first that clears is played.
  std::array<RallyShot, kRallyShots.size()> order = kRallyShots;
  for (size_t i = 0; i < order.size(); ++i) {
    float total = 0.f;
    for (size_t j = i; j < order.size(); ++j) total += order[j].weight;
    float r = Uniform(0.f, total);
    size_t pick = i;
    while (pick + 1 < order.size() && r > order[pick].weight) r -= order[pick++].weight;
    std::swap(order[i], order[pick]);
    if (clears(order[i])) return order[i].button;
  }
  // Nothing clears for sure: the highest arc has the best chance.
  return content::input::kLob;
}

void Autopilot::Rally(GameManager& match) {
  TennisBall* ball = match.cloneBall.get();
  PlayerHit* hitter = match.player->hitting.get();
  auto* locomotion = match.player->statemachine->GetStateComponent<LocomotionState>();
  if (!ball || !hitter || !locomotion) return;
  AimMovement* marker = match.player->aim.get();
  const bool ours = ball->LastHitBy() == hitter;
  const Vector3 me = hitter->transform()->position();
  const Vector3 v = ball->velocity;
  // The opponent's ball (a rally shot or its serve) on its way to this half.
  const bool theirs = !ours && ball->IsMoving() && v.z < 0.f;

  if (!theirs) aimChosen_ = false;
  if (theirs && marker && marker->isAllowToMove) {
    // The stick steers the marker while the ball comes over: pick a spot and slide it there.
    if (!aimChosen_) {
      aim_ = ChooseAim(locomotion->IsDinkingMode());
      aimChosen_ = true;
    }
    Stick(StickTowards(Horizontal(marker->transform()->position()), aim_));
  } else if (locomotion->isPlayerAllowToMove && theirs) {
    // The body is the stick's to steer: run to just behind where the ball will land.
    Vector3 goal = ball->TargetPosition();
    goal.z -= standBehind;
    Stick(StickTowards(Horizontal(me), Horizontal(goal)));
  } else if (locomotion->isPlayerAllowToMove && ours && ball->IsMoving() && !locomotion->IsDinkingMode()) {
    // After the own shot: back to the middle of the baseline for the next ball.
    Stick(StickTowards(Horizontal(me), readySpot));
  } else {
    Stick({0.f, 0.f});
  }

  // The ball on its way in: press a little before it reaches the hit zone (the hitter keeps the
  // press for a moment), or now and then not in time.
  const Vector3 toMe = me - ball->transform()->position();
  const float speed = glm::length(Vector2(v.x, v.z));
  // A ball that may not be hit yet (a serve before its bounce) is let come.
  const bool incoming = theirs && ball->CanBeHit() && toMe.z < 0.f && speed > 0.1f;
  if (!incoming) {
    swingDecided_ = false;
    pressLead_ = -1.f;
    return;
  }
  if (swingDecided_) return;
  // How early to press is chosen once per ball, so the bot plays alike at any frame rate.
  if (pressLead_ < 0.f) pressLead_ = Uniform(pressLeadMin, pressLeadMax);
  const float secondsAway = glm::length(Vector2(toMe.x, toMe.z)) / speed;
  if (secondsAway > pressLead_) return;
  swingDecided_ = true;
  if (Uniform(0.f, 1.f) < missChance) return;
  const Vector3 to = marker ? marker->transform()->position() : Vector3(aim_.x, 0.f, aim_.y);
  shot_ = ChooseShot(hitter->shotManager.get(), Vector3(me.x, strikeHeight, me.z), Vector3(to.x, ball->courtHeight, to.z),
                     locomotion->IsDinkingMode());
  engine::Input::scripted().Press(shot_);
}

Vector3 Autopilot::PredictTarget(const LuckyTarget& target, float ahead) {
  const auto& w = target.waypoints;
  const Vector3 now = target.transform()->position();
  const int n = static_cast<int>(w.size());
  const float legTime = target.moveDuration;
  if (n < 2 || legTime <= 0.f || target.randomizeMovement || !target.gameObject()->activeInHierarchy()) return now;
  int from = std::clamp(target.currentWaypointIndex, 0, n - 1);
  int to = (from + 1) % n;
  // How far along its leg it is, turned back into time through the legs' in-out sine.
  const float length = glm::length(w[static_cast<size_t>(to)] - w[static_cast<size_t>(from)]);
  const float part = length > 1e-4f ? std::clamp(glm::length(now - w[static_cast<size_t>(from)]) / length, 0.f, 1.f) : 1.f;
  float t = std::acos(1.f - 2.f * part) / glm::pi<float>() * legTime + std::max(0.f, ahead);
  while (t >= legTime) {
    t -= legTime;
    from = to;
    to = (to + 1) % n;
  }
  const float eased = 0.5f * (1.f - std::cos(glm::pi<float>() * t / legTime));
  return glm::mix(w[static_cast<size_t>(from)], w[static_cast<size_t>(to)], eased);
}

void Autopilot::LuckyRound(LuckyShot& round) {
  const float now = engine::Time::time();
  // The controls guide: a moment to read it, then Continue as a tap would.
  if (engine::Button* next = round.continueBtn.get(); next && next->gameObject()->activeInHierarchy()) {
    if (guideAt_ < 0.f) guideAt_ = now + Uniform(serveThinkMin, serveThinkMax);
    if (now >= guideAt_) next->Click();
    return;
  }
  Player* player = round.player.get();
  PlayerHit* hitter = player ? player->hitting.get() : nullptr;
  TennisBall* ball = round.ball.get();
  if (!hitter) return;
  auto* locomotion = player->statemachine ? player->statemachine->GetStateComponent<LocomotionState>() : nullptr;
  const Vector3 me = hitter->transform()->position();
  // The machine feeds a spot in front of the body, and the body runs in to meet each ball: between
  // balls it walks back to where the round put it.
  const Vector2 stance = round.luckyShotData ? Horizontal(round.luckyShotData->serviceInfo.playerData.position) : readySpot;
  const auto walkBack = [&] { Stick(locomotion && locomotion->isPlayerAllowToMove ? StickTowards(Horizontal(me), stance) : Vector2(0.f)); };
  if (!ball || !ball->gameObject()->activeInHierarchy()) {
    walkBack();
    swingDecided_ = false;
    return;
  }
  AimMovement* marker = player->aim.get();
  const Vector3 v = ball->velocity;
  const bool incoming = ball->LastHitBy() != hitter && ball->IsMoving() && v.z < 0.f;
  const float speed = std::max(0.1f, glm::length(Vector2(v.x, v.z)));

  if (incoming && marker && marker->isAllowToMove) {
    // Aim: the landing point that takes the return through the target, a little above its middle,
    // at the moment it gets there.
    const LuckyTarget* target = round.colliderDetect ? round.colliderDetect->gameObject()->GetComponent<LuckyTarget>() : nullptr;
    ShotManager* shots = hitter->shotManager.get();
    auto data = shots ? shots->GetShotData(ShotType::Flat) : nullptr;
    if (target && data) {
      const Shot shot(Shot(*data), shots->powerMultiplier, 0.f);
      const float travel = shot.travelTime;
      const Vector3 from(me.x, strikeHeightLucky, me.z + strikeAhead);
      // Until the strike: to the ball's landing, then the bounce's way to the body.
      const float toLanding = glm::length(Horizontal(ball->TargetPosition()) - Horizontal(ball->transform()->position())) / speed;
      const float toStrike = (ball->numberCourtBounces == 0 ? toLanding : 0.f) + 0.05f;
      Vector3 best = target->transform()->position();
      float bestError = 1e9f;
      for (float beyond = 0.3f; beyond <= 3.f; beyond += 0.1f) {
        for (int pass = 0; pass < 2; ++pass) {
          const Vector3 at = PredictTarget(*target, toStrike + (pass == 0 ? 0.6f : 0.8f) * travel);
          const float landZ = at.z + beyond;
          const float f = (at.z - from.z) / (landZ - from.z);
          if (f <= 0.f || f >= 1.f) continue;
          const float vy = (0.f - from.y + 0.5f * kGravity * travel * travel) / travel;
          const float tt = f * travel;
          const float h = from.y + vy * tt - 0.5f * kGravity * tt * tt;
          const Vector3 aimed = PredictTarget(*target, toStrike + tt);
          const float err = std::abs(h - targetHeight);
          if (err < bestError) {
            bestError = err;
            best = Vector3(from.x + (aimed.x - from.x) / f, 0.f, landZ);
          }
        }
      }
      aim_ = Horizontal(best);
    }
    Stick(StickTowards(Horizontal(marker->transform()->position()), aim_));
  } else if (incoming && locomotion && locomotion->isPlayerAllowToMove) {
    // The body is the stick's again: step across into the ball's line.
    Stick(StickTowards(Horizontal(me), Vector2(ball->transform()->position().x, me.z)));
  } else if (!incoming) {
    walkBack();
  } else {
    Stick({0.f, 0.f});
  }

  const Vector3 toMe = me - ball->transform()->position();
  if (!incoming || !ball->CanBeHit() || toMe.z > 0.f) {
    swingDecided_ = false;
    pressLead_ = -1.f;
    return;
  }
  if (swingDecided_) return;
  if (pressLead_ < 0.f) pressLead_ = Uniform(pressLeadMin, pressLeadMax);
  if (glm::length(Vector2(toMe.x, toMe.z)) / speed > pressLead_) return;
  swingDecided_ = true;
  if (Uniform(0.f, 1.f) < luckyMissChance) return;
  engine::Input::scripted().Press(content::input::kTopSpin);
}

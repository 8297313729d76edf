/*
 * Flattens the kitchen's corners to x and z and tests the ball and both characters against that
 * polygon. A coroutine begun in Start fetches the references; until the ball arrives, the ball
 * tests answer false. A court bounce inside the polygon sets the permission flag, which Update
 * lets lapse after a grace period. Update also raises the rally-ending and dinking-start events,
 * while a delayed coroutine raises the dinking end. KitchenPolygon has to run before
 * InKitchenPolygon, which reads the corners the first one caches.
 */
#include "rally/DinkingManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "rally/GameActions.h"
#include "rally/HitterBase.h"
#include "rally/MatchConductor.h"
#include "rally/TennisBall.h"

namespace math = engine::math;
using engine::Vector2;
using engine::Vector3;

MatchConductor* DinkingManager::Conductor() const {
  if (auto* own = dynamic_cast<MatchConductor*>(gameManager.get())) return own;
  return MatchConductor::Instance();
}
// The hitter counts only while its character reference is still set, so losing either one gives
// null.
HitterBase* DinkingManager::PlayerHitter() const { return player ? playerHit_.get() : nullptr; }
HitterBase* DinkingManager::AiHitter() const { return aiPlayer ? aiHit_.get() : nullptr; }

void DinkingManager::OnEnable() {
  if (listening_) return;
  // Both listeners capture this, so their ids are kept for OnDisable to remove them; listening_
  // stops a second enable from subscribing twice.
  bounceListener_ = TennisBall::OnBounce.AddFunction([this](std::string layer) { HandleBallBounce(std::move(layer)); }, this);
  stoppedListener_ = GameActions::OnBallStopped.AddFunction([this] { ResetDinkingState(); }, this);
  listening_ = true;
}

void DinkingManager::OnDisable() {
  if (!listening_) return;
  TennisBall::OnBounce.RemoveById(bounceListener_);
  GameActions::OnBallStopped.RemoveById(stoppedListener_);
  listening_ = false;
}

void DinkingManager::OnDestroy() { OnDisable(); }

void DinkingManager::Start() { StartCoroutine(WaitForReferences()); }

engine::Routine DinkingManager::WaitForReferences() {
  // Tries once a frame until the conductor has a ball. The characters and hitters are copied in
  // the same pass, and the loop ends with it, so later changes in the conductor are not followed.
  while (!cloneBall) {
    if (MatchConductor* c = Conductor()) {
      cloneBall = c->cloneBall();
      player = c->player();
      aiPlayer = c->aiPlayer();
      playerHit_ = c->playerHitter();
      aiHit_ = c->aiHitter();
    }
    co_await engine::NextFrame();
  }
}

// Even-odd test: counts the edges crossed by a ray from p towards +x. In the square (0,0), (2,0),
// (2,2), (0,2), the point (1,1) crosses only the edge at x = 2, so the count is 1 and it is
// inside.
bool DinkingManager::IsPointInPolygon(const Vector2& p, const std::vector<Vector2>& v) {
  if (v.empty()) return false;
  int count = 0;
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = i + 1 == n ? 0 : i + 1;
    // An edge counts only when its ends lie on different sides of p.y. That drops level edges,
    // whose slope would divide by zero, and counts a corner shared by a rising pair of edges once.
    if ((p.y < v[j].y) != (p.y < v[i].y) &&
        p.x < v[i].x + (p.y - v[i].y) * (v[j].x - v[i].x) / (v[j].y - v[i].y))
      ++count;
  }
  return count % 2 == 1;
}

const std::vector<Vector2>* DinkingManager::KitchenPolygon() const {
  // One walk over the corners both tells whether every corner is there and whether the polygon
  // last read still stands.
  if (kitchenBoundary.size() != kBoundaryPoints) return nullptr;
  // Asked a few times every frame and step while the corners stand still: every corner is
  // compared in full, without a branch for each.
  bool same = cornersKnown_ && structureSeen_ == engine::World::structureVersion();
  for (size_t i = 0; i < kBoundaryPoints; ++i) {
    const engine::Transform* t = kitchenBoundary[i].get();
    if (!t) return nullptr;
    const CornerSeen& seen = cornersSeen_[i];
    same &= (seen.transform == t) & (seen.version == t->version()) & (seen.parent == t->parent());
  }
  // Any moved, replaced or reparented corner rebuilds the whole polygon, since the span below
  // depends on all six.
  if (!same) {
    structureSeen_ = engine::World::structureVersion();
    cornersKnown_ = true;
    polygon_.clear();
    for (size_t i = 0; i < kBoundaryPoints; ++i) {
      const engine::Transform* t = kitchenBoundary[i].get();
      const Vector3 q = t->position();
      // World z becomes the polygon's y and height is dropped, so a ball high above the kitchen
      // still counts as inside.
      polygon_.emplace_back(q.x, q.z);
      cornersSeen_[i] = {t, t->version(), t->parent()};
    }
    spanKnown_ = true;
    spanLow_ = spanHigh_ = polygon_[0].y;
    for (const Vector2& v : polygon_) {
      // A NaN corner makes the lowest and highest values unreliable, so the quick rejection is
      // switched off and points take the full edge test.
      if (std::isnan(v.y)) spanKnown_ = false;
      spanLow_ = std::min(spanLow_, v.y);
      spanHigh_ = std::max(spanHigh_, v.y);
    }
  }
  return &polygon_;
}

// A point below every corner or level with or above every corner crosses no edge of the
// polygon's test, so it is outside without working the edges out.
bool DinkingManager::InKitchenPolygon(const Vector3& p) const {
  if (spanKnown_ && (p.z < spanLow_ || p.z >= spanHigh_)) return false;
  return IsPointInPolygon({p.x, p.z}, polygon_);
}

bool DinkingManager::IsPointInKitchenBoundary(const Vector3& p) const { return KitchenPolygon() && InKitchenPolygon(p); }

std::function<bool(const Vector3&)> DinkingManager::KitchenPointTest() const {
  if (!KitchenPolygon()) return [](const Vector3&) { return false; };
  // The test holds this rather than a copy of the corners: it must not outlive the manager, and a
  // later refresh changes its answers.
  return [this](const Vector3& p) { return InKitchenPolygon(p); };
}

bool DinkingManager::IsBallInKitchenBoundary() const {
  TennisBall* ball = cloneBall.get();
  return ball && IsPointInKitchenBoundary(ball->transform()->position());
}

std::pair<bool, bool> DinkingManager::ArePlayerAndAIInKitchen() const {
  HitterBase* p = PlayerHitter();
  HitterBase* a = AiHitter();
  if (!p && !a) return {false, false};
  if (!KitchenPolygon()) return {false, false};
  return {p && InKitchenPolygon(p->transform()->position()), a && InKitchenPolygon(a->transform()->position())};
}

Vector3 DinkingManager::GetClosestPointOnLineSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const float length = math::Distance(a, b);
  if (length == 0.f) return a;
  const Vector3 u = length > 1e-5f ? (b - a) / length : Vector3(0);
  // Clamping keeps the result between the ends. For a = (0,0,0), b = (4,0,0) and p = (3,0,2), t is
  // 3 and the result (3,0,0); with p.x = -1, t is 0 and the result is a.
  const float t = math::Clamp(glm::dot(p - a, u), 0.f, length);
  return a + u * t;
}

float DinkingManager::DistanceToLine(HitterBase* hitter, size_t a, size_t b) const {
  // The -1 means "unknown", which is why callers test d >= 0 before comparing with the threshold.
  if (!hitter || kitchenBoundary.size() <= std::max(a, b) || !kitchenBoundary[a] || !kitchenBoundary[b]) return -1.f;
  const Vector3 p = hitter->transform()->position();
  return math::Distance(p, GetClosestPointOnLineSegment(p, kitchenBoundary[a]->position(), kitchenBoundary[b]->position()));
}

float DinkingManager::GetPlayerDistanceToBottomLine() const { return DistanceToLine(PlayerHitter(), 0, 5); }
float DinkingManager::GetAIDistanceToBottomLine() const { return DistanceToLine(AiHitter(), 2, 3); }

// Asked every step while the ball is mostly elsewhere: the distance is worked out only when
// the ball is in the kitchen.
bool DinkingManager::IsPlayerInDinkingPosition() const {
  // isInKitchen dates from the last Update, so a call between frames judges the ball as it was
  // then.
  if (!isInKitchen) return false;
  const float d = GetPlayerDistanceToBottomLine();
  return d >= 0.f && d <= dinkingDistanceThreshold;
}

bool DinkingManager::IsAIInDinkingPosition() const {
  if (!isInKitchen) return false;
  const float d = GetAIDistanceToBottomLine();
  return d >= 0.f && d <= dinkingDistanceThreshold;
}

bool DinkingManager::IsPlayerLegallyAllowedInKitchen() const { return hasBallBouncedInKitchen_ || IsBallInKitchenBoundary(); }
bool DinkingManager::IsAILegallyAllowedInKitchen() const { return hasBallBouncedInKitchen_ || IsBallInKitchenBoundary(); }

std::pair<bool, bool> DinkingManager::GetKitchenViolations() const {
  const auto [pIn, aIn] = ArePlayerAndAIInKitchen();
  const bool ballAllows = hasBallBouncedInKitchen_ || IsBallInKitchenBoundary();
  return {pIn && !ballAllows, aIn && !ballAllows};
}

void DinkingManager::ResetKitchenPermissions() {
  hasBallBouncedInKitchen_ = false;
  kitchenExitTimer = 0.f;
  engine::Log::Info("Kitchen permissions reset - no legal entry allowed");
}

void DinkingManager::OnPointEnd() {
  wasPlayerInDinkingPosition = wasAIInDinkingPosition = false;
  ResetKitchenPermissions();
}

// Leaves the kitchen permission alone; that goes through ResetKitchenPermissions or the grace
// period.
void DinkingManager::ResetDinkingState() { wasPlayerInDinkingPosition = wasAIInDinkingPosition = false; }

void DinkingManager::HandleBallBounce(std::string layerName) {
  TennisBall* ball = cloneBall.get();
  if (!ball) return;
  // An unknown name gives no layer, so it is never a court contact.
  const int layer = engine::LayerMask::NameToLayer(layerName);
  // Contacts with other layers, such as a hit on something that is not court, must not open the
  // kitchen.
  if (!ball->courtLayer.Contains(layer)) return;
  if (!IsPointInKitchenBoundary(ball->transform()->position())) return;
  kitchenExitTimer = 0.f;
  hasBallBouncedInKitchen_ = true;
  engine::Log::Info("Ball bounced in kitchen! Kitchen entry now legal for both players.");
  GameActions::InvokeKitchenEntryLegal();
}

void DinkingManager::Update() {
  // The corners are read once for the ball and the player alike.
  const bool corners = KitchenPolygon() != nullptr;
  TennisBall* ball = cloneBall.get();
  const bool b = corners && ball && InKitchenPolygon(ball->transform()->position());
  HitterBase* playerHitter = PlayerHitter();
  const bool pIn = corners && playerHitter && InKitchenPolygon(playerHitter->transform()->position());

  // Judged before the grace timer below advances, so on the frame the grace runs out the player
  // still counts as legal.
  if (strictKitchenRules && pIn && !hasBallBouncedInKitchen_ && !b && !rallyEndRaised_) {
    rallyEndRaised_ = true;
    GameActions::InvokeTwoGroundBounces();
  }

  if (b) {
    kitchenExitTimer = 0.f;
    // The ball came back before the exit delay was over, so the pending end of dinking mode is
    // called off.
    if (!wasBallInKitchen && ballExitCoroutine.running()) {
      StopCoroutine(ballExitCoroutine);
      ballExitCoroutine.reset();
    }
  } else {
    if (hasBallBouncedInKitchen_) {
      // Grace runs only while the ball is outside. With the default of 1 s, a ball that is out for
      // 0.6 s and returns resets the timer, and its next exit gets the full second again.
      kitchenExitTimer += engine::Time::deltaTime();
      if (kitchenExitTimer >= kitchenExitGracePeriod) {
        hasBallBouncedInKitchen_ = false;
        engine::Log::Info("Kitchen grace period ended. Kitchen entry no longer legal.");
      }
    }
    // True only on the first frame outside, so the exit delay starts once per exit instead of
    // restarting each frame.
    if (wasBallInKitchen) {
      if (ballExitCoroutine.running()) StopCoroutine(ballExitCoroutine);
      ballExitCoroutine = StartCoroutine(HandleBallExitWithDelay());
    }
  }
  isInKitchen = b;
  // Must follow the tests above, which compare this frame's b with the previous one.
  wasBallInKitchen = b;

  if (isInKitchen) {
    const float d = GetPlayerDistanceToBottomLine();
    const bool dinking = d >= 0.f && d <= dinkingDistanceThreshold;
    // Raised on the change from not dinking to dinking; staying near the line does not repeat it,
    // while stepping away and back does.
    if (dinking && !wasPlayerInDinkingPosition) GameActions::InvokeDinkingConditionMet();
    wasPlayerInDinkingPosition = dinking;
  } else {
    wasPlayerInDinkingPosition = wasAIInDinkingPosition = false;
  }
}

engine::Routine DinkingManager::HandleBallExitWithDelay() {
  co_await engine::Wait(ballExitDelay);
  // Checked again after the wait, as the ball may have moved back inside. A missing corner reads
  // as outside, so the mode ends then too.
  if (!IsBallInKitchenBoundary()) {
    GameActions::InvokeDinkingModeEnd();
    wasPlayerInDinkingPosition = wasAIInDinkingPosition = false;
  }
  ballExitCoroutine.reset();
}

void DinkingManager::OnDrawGizmos() const {
  if (!showGizmo) return;
  if (kitchenBoundary.size() != kBoundaryPoints) {
    engine::Log::Warning("Kitchen boundary should have exactly 6 points.");
    return;
  }
  for (const auto& t : kitchenBoundary)
    if (!t) {
      engine::Log::Warning("One or more kitchen boundary points are null.");
      return;
    }
}

/*
 * Steers the opponent through a rally. A shot or aim event supplies a point, the kitchen filter
 * may swap it for one behind the kitchen line, and the result becomes either an agent destination
 * or a backward kick. Execute then runs step by step: it first sends an illegally placed body out
 * of the kitchen, next turns the body and feeds the animator from the agent's velocity, and last
 * logs a stay in the kitchen. The event handlers clear hasReachedTarget and shouldFaceCourt, and
 * Execute sets them on arrival.
 */
#include "players/NavMeshLocomotion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "players/AiPlayer.h"
#include "players/OpponentKitchen.h"
#include "rally/DinkingManager.h"
#include "rally/GameActions.h"
#include "rally/MatchConductor.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/TennisBall.h"

using engine::Vector3;
namespace math = engine::math;

// The names are hashed once at start-up, so Execute hands the animator integer ids each step
// instead of strings.
const int NavMeshLocomotion::GoingToLocomotion = engine::Animator::StringToHash("goingToLocomotion");
const int NavMeshLocomotion::ForwardSpeed = engine::Animator::StringToHash("ForwardSpeed");
const int NavMeshLocomotion::Strafe = engine::Animator::StringToHash("Strafe");

namespace {
constexpr float kStartForwardSpeed = 0.1f;
constexpr float kBackPedalTurnShare = 0.5f;
const char* const kInactiveAgent = "NavMeshAgent is not active or enabled";
Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.f, v.z); }
}  // namespace

void NavMeshLocomotion::Init(engine::Component* newOwner) {
  if (auto* ai = dynamic_cast<AiPlayer*>(newOwner)) {
    aiPlayer = ai;
    agent = ai->agent;
    animator = ai->animator;
  }
  BaseState::Init(newOwner);
  // A template cannot point at the scene's referee: the match's conductor knows it.
  if (!dinkingManager)
    if (MatchConductor* conductor = MatchConductor::Instance()) dinkingManager = conductor->dinkManager();
  // Without a referee this stays null; the kitchen methods then count no point as inside and let
  // targets through unchanged.
  if (!kitchen) kitchen = OpponentKitchen::OfReferee(dinkingManager.get());
}

void NavMeshLocomotion::Enter() {
  if (engine::NavMeshAgent* a = agent.get()) {
    a->speed = moveSpeed;
    // FaceMovement and FaceCourt write the rotation themselves; an agent that also turned the body
    // would work against them.
    a->updateRotation = false;
  }
  if (ShotZoneHighlighter* zones = aiPlayer ? aiPlayer->CourtZones() : nullptr)
    zones->ServiceAreaToSet(ShotZoneHighlighter::kRallyZone);
  else
    engine::Log::Warning("AI has no court zones; the rally half is not shown.");
  if (engine::Animator* anim = animator.get()) anim->SetBool(GoingToLocomotion, true);
  Subscribe();
  // Holds only until the first Execute, which overwrites it with the agent's real forward speed.
  if (engine::Animator* anim = animator.get()) anim->SetFloat(ForwardSpeed, kStartForwardSpeed);
  // Puts the next run back at moveSpeed until an aim event sets the flag again.
  isRespondingToAim = false;
  hasReachedTarget = false;
  shouldFaceCourt = false;
}

void NavMeshLocomotion::Exit() {
  Unsubscribe();
  if (engine::NavMeshAgent* a = agent.get()) a->updateRotation = false;
}

void NavMeshLocomotion::OnDisable() { Unsubscribe(); }
void NavMeshLocomotion::OnDestroy() { Unsubscribe(); }

void NavMeshLocomotion::Subscribe() {
  // The flag lets Exit, OnDisable and OnDestroy follow one another in any combination, and keeps a
  // repeated Enter from registering the handlers twice, which would run them twice per shot.
  if (subscribed_) return;
  subscribed_ = true;
  GameActions::OnBallHitByOwner.Add(this, &NavMeshLocomotion::UpdateTarget);
  GameActions::OnPlayerAimChanged.Add(this, &NavMeshLocomotion::RespondToPlayerAim);
}

void NavMeshLocomotion::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  GameActions::OnBallHitByOwner.Remove(this, &NavMeshLocomotion::UpdateTarget);
  GameActions::OnPlayerAimChanged.Remove(this, &NavMeshLocomotion::RespondToPlayerAim);
}

// The agent moves its own object, which need not be the one carrying this state, so position and
// rotation are taken there whenever an agent exists.
engine::Transform* NavMeshLocomotion::Body() const {
  if (engine::NavMeshAgent* a = agent.get()) return a->transform();
  return transform();
}

void NavMeshLocomotion::RespondToPlayerAim(Vector3 aim) {
  shouldFaceCourt = false;
  // Has to be set before MoveTowardTarget, which picks the agent's speed from it. UpdateTarget
  // leaves it alone, so a later shot keeps the anticipation speed.
  isRespondingToAim = true;
  target = FilterKitchenTarget(aim);
  hasReachedTarget = false;
  shouldFaceCourt = false;
  MoveTowardTarget();
}

void NavMeshLocomotion::UpdateTarget(Vector3 aim) {
  shouldFaceCourt = false;
  target = FilterKitchenTarget(aim);
  hasReachedTarget = false;
  shouldFaceCourt = false;
  MoveTowardTarget();
}

// Stores the point as given, without the kitchen filter and without moving; the run starts only
// with MoveTowardTarget.
void NavMeshLocomotion::set_Target(const Vector3& value) {
  target = value;
  hasReachedTarget = false;
  shouldFaceCourt = false;
}

void NavMeshLocomotion::MoveTowardTarget() {
  if (engine::NavMeshAgent* a = agent.get()) a->speed = isRespondingToAim ? anticipationSpeed : moveSpeed;
  hasReachedTarget = false;
  shouldFaceCourt = false;
  MoveToTarget(target);
}

void NavMeshLocomotion::MoveToTarget(const Vector3& destination) {
  engine::Transform* body = Body();
  const Vector3 a = body->position();
  Vector3 away(0.f);
  if (AiPlayer* ai = aiPlayer.get())
    if (TennisBall* ball = ai->cloneBall.get()) away = math::Normalized(Flat(a - ball->transform()->position()));
  // Shifts the destination along the flat line from ball to body, leaving room for the swing. With
  // the ball at z -4, the body at z 6, the target at z 4 and an offset of 1, the agent is sent to
  // z 5. Without a ball the shift is zero.
  const Vector3 e = destination + away * distancefromTarget;
  const Vector3 u = math::Normalized(e - a);
  const Vector3 forward = body->forward();
  engine::NavMeshAgent* nav = agent.get();
  // Both vectors have unit length, so the dot product is the cosine of the angle between them: a
  // threshold of -0.3 means about 107 degrees or more off the facing.
  if (glm::dot(u, forward) <= backwardThreshold) {
    // A target behind: one kick backwards and a half-speed turn; the destination stays.
    if (nav) nav->set_velocity(-forward * moveSpeed);
    const float t = rotationSpeed * kBackPedalTurnShare * engine::Time::deltaTime();
    // Looking along -u turns the back to the destination, so later backward steps lead towards it.
    // At rotationSpeed 10 and a 0.02 s step, t is 10 * 0.5 * 0.02 = 0.1 of the remaining turn.
    body->set_rotation(math::Slerp(body->rotation(), math::LookRotation(-u), t));
    return;
  }
  if (nav && nav->isActiveAndEnabled())
    nav->SetDestination(e);
  else
    engine::Log::Error(kInactiveAgent);
}

void NavMeshLocomotion::Execute() {
  // Taken before anything else in the step; ReportKitchen reuses the answer at the end if the body
  // has not moved.
  const KitchenTest start = ForceKitchenExit();
  engine::Transform* body = Body();
  const Vector3 p = body->position();
  engine::NavMeshAgent* nav = agent.get();
  const Vector3 velocity = nav ? nav->velocity() : Vector3(0.f);
  const float s = math::Magnitude(velocity);
  const float dt = engine::Time::deltaTime();
  // The distance is measured to target, not to the shifted point the agent was sent to, so
  // courtFacingDistance must be larger than distancefromTarget or arrival would not be noticed.
  if (math::Distance(p, target) <= courtFacingDistance && s < kStandingSpeed) {
    hasReachedTarget = true;
    shouldFaceCourt = true;
    FaceCourt(dt);
  } else if (s > kStandingSpeed) {
    FaceMovement(dt);
    shouldFaceCourt = false;
  } else if (shouldFaceCourt && hasReachedTarget) {
    // Catches a body that arrived and then drifted slowly out of range, or whose speed equals
    // kStandingSpeed exactly: it goes on facing the ball.
    FaceCourt(dt);
  }
  if (engine::Animator* anim = animator.get()) {
    // In the body's own axes z is forward and x sideways, so backing away at 5 gives a
    // ForwardSpeed of -5.
    const Vector3 local = body->InverseTransformDirection(velocity);
    anim->SetFloat(ForwardSpeed, local.z);
    anim->SetFloat(Strafe, local.x);
  }
  ReportKitchen(start);
}

void NavMeshLocomotion::FaceMovement(float dt) {
  engine::NavMeshAgent* nav = agent.get();
  if (!nav) return;
  const Vector3 n = Flat(math::Normalized(nav->velocity()));
  // Purely vertical or no motion leaves no heading to look along, so the old rotation is kept.
  if (n == Vector3(0.f)) return;
  engine::Transform* body = Body();
  body->set_rotation(math::Slerp(body->rotation(), math::LookRotation(n), rotationSpeed * dt));
}

// Turns towards the ball, on the ground plane only, so the body does not tilt at a high ball. A
// ball straight overhead gives no direction and leaves the rotation as it is.
void NavMeshLocomotion::FaceCourt(float dt) {
  AiPlayer* ai = aiPlayer.get();
  TennisBall* ball = ai ? ai->cloneBall.get() : nullptr;
  if (!ball) return;
  engine::Transform* body = Body();
  const Vector3 toBall = math::Normalized(Flat(ball->transform()->position() - body->position()));
  if (toBall == Vector3(0.f)) return;
  body->set_rotation(math::Slerp(body->rotation(), math::LookRotation(toBall), courtFacingSpeed * dt));
}

bool NavMeshLocomotion::InKitchen(const Vector3& p) const { return kitchen && kitchen->IsPointInKitchenBoundary(p); }

// A bounce permits entry by itself. A ball that is merely inside excuses only an opponent who is
// already there, so it is no reason to walk in.
bool NavMeshLocomotion::LegallyInKitchen(bool opponentInside) const {
  return kitchen && (kitchen->HasBallBouncedInKitchen() || (opponentInside && kitchen->IsBallInKitchenBoundary()));
}

void NavMeshLocomotion::ReportKitchen(const KitchenTest& start) {
  if (!kitchen) return;
  const Vector3 p = Body()->position();
  // The comparison is bit for bit: the slightest move triggers a new test, and only an identical
  // position reuses the first answer.
  const bool inside = start.known && std::memcmp(&start.at, &p, sizeof p) == 0 ? start.inside : InKitchen(p);
  if (!inside) return;
  const char* reason = kitchen->HasBallBouncedInKitchen() ? "BALL BOUNCED IN KITCHEN"
                       : kitchen->IsBallInKitchenBoundary() ? "BALL IN KITCHEN"
                                                            : "ILLEGAL ENTRY";
  kitchenLog_.Info(std::string("AI is in kitchen! Reason: ") + reason);
}

NavMeshLocomotion::KitchenTest NavMeshLocomotion::ForceKitchenExit() {
  if (!kitchen) return {};
  const Vector3 p = Body()->position();
  const KitchenTest test{p, InKitchen(p), true};
  // The argument is true because the body has just been found inside. This check ignores
  // enableKitchenAvoidance, which governs only the choice of targets.
  if (!test.inside || LegallyInKitchen(true)) return test;
  kitchenLog_.Info("AI forcing exit from kitchen - no legal reason to stay");
  engine::NavMeshAgent* nav = agent.get();
  if (!nav || !nav->isActiveAndEnabled()) {
    engine::Log::Error(kInactiveAgent);
    return test;
  }
  // The agent stops its stopping distance short of a destination: aim that much further out,
  // or it would stop inside the kitchen and be sent out again every step.
  nav->SetDestination(SafePointFor(p, kitchenAvoidanceDistance + std::max(0.f, nav->stoppingDistance)));
  return test;
}

Vector3 NavMeshLocomotion::FilterKitchenTarget(const Vector3& h) {
  if (!kitchen) return h;
  if (kitchen->HasBallBouncedInKitchen()) {
    engine::Log::Info("AI entering kitchen: Ball bounced in kitchen - legal entry");
    return h;
  }
  const Vector3 p = Body()->position();
  if (InKitchen(p) && kitchen->IsBallInKitchenBoundary()) {
    engine::Log::Info("AI staying in kitchen: Ball still in kitchen area");
    return h;
  }
  if (!enableKitchenAvoidance) return h;
  // Nothing moves while the way there is tested: one look at the kitchen serves every point.
  const std::function<bool(const Vector3&)> inside = kitchen->PointTest();
  // A target beyond the kitchen is replaced too when the straight way to it crosses. The safe
  // point is built from the target, so the sideways position is kept.
  if (inside(h) || PathCrossesKitchen(p, h, inside)) return SafePointFor(h, kitchenAvoidanceDistance);
  return h;
}

int NavMeshLocomotion::PathTestParts(float length) {
  if (!std::isfinite(length) || length <= 0.f) return kMinPathParts;
  // Two parts per unit of length, within 5 to 1000: length 3.25 gives 6.5 and so 6, length 1 gives
  // 2 and is raised to 5. Capping the length first keeps the conversion to int in range.
  const float twice = 2.f * std::min(length, static_cast<float>(kMaxPathParts));
  // Halves round to the even neighbour.
  const int rounded = static_cast<int>(std::nearbyint(twice));
  return std::min(kMaxPathParts, std::max(kMinPathParts, rounded));
}

bool NavMeshLocomotion::PathCrossesKitchen(const Vector3& f, const Vector3& g,
                                           const std::function<bool(const Vector3&)>& inside) {
  const float length = math::Distance(f, g);
  if (!std::isfinite(length)) return false;
  const Vector3 u = math::Normalized(g - f);
  const int n = PathTestParts(length);
  // Only points between the ends are tested; the caller checks the target itself. A length of 3
  // makes 6 parts, tested at 0.5, 1, 1.5, 2 and 2.5.
  for (int i = 1; i < n; ++i)
    if (inside(f + u * length * static_cast<float>(i) / static_cast<float>(n))) return true;
  return false;
}

Vector3 NavMeshLocomotion::SafePoint(const Vector3& q, const Vector3& a, const Vector3& b, const Vector3& netSide,
                                     float distance) {
  const float ab = math::Distance(a, b);
  Vector3 c = a;
  Vector3 dir(0.f);
  if (ab > 0.f) {
    dir = ab > 1e-5f ? (b - a) / ab : Vector3(0.f);
    // Projects q onto the line and clamps to its ends, so a point past a corner uses that corner.
    const float t = math::Clamp(glm::dot(q - a, dir), 0.f, ab);
    c = a + dir * t;
  }
  const float ux = dir.x, uz = dir.z;
  const Vector3 normal(-uz, 0.f, ux);
  // The kitchen lies on the net's side of its line: the safe point goes to the other side.
  const float netSign = glm::dot(netSide - a, normal);
  // For a line from (-3,0,2) to (3,0,2), the net at the origin, q at (1,0,1) and distance 1.5,
  // netSign is -2 and k is 1.5, giving (1,0,3.5). With the corners swapped, k and ux both change
  // sign and the result is the same.
  const float k = netSign > 0.f ? -distance : distance;
  return Vector3(q.x, c.y, c.z + k * ux);
}

Vector3 NavMeshLocomotion::SafePointFor(const Vector3& q, float distance) const {
  Vector3 a(0.f), b(0.f), n1(0.f), n4(0.f);
  if (!kitchen || !kitchen->Corner(OpponentKitchen::kLineStart, a) || !kitchen->Corner(OpponentKitchen::kLineEnd, b))
    return q;
  // Without the net's corners the net is where the court's centre line says it is.
  Vector3 net(0.f);
  if (kitchen->Corner(OpponentKitchen::kNetStart, n1) && kitchen->Corner(OpponentKitchen::kNetEnd, n4))
    net = (n1 + n4) * 0.5f;
  return SafePoint(q, a, b, net, distance);
}

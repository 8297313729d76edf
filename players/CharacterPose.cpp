#include "players/CharacterPose.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace math = engine::math;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kTwoPi = 2.f * math::kPi;
// Arms hang a little away from the body; a forward swing is a negative turn about x.
constexpr int kArmOutDegrees = 8;
constexpr float kArmOut = kArmOutDegrees;
constexpr int kBallHandForwardDegrees = -40;
constexpr float kBallHandForward = kBallHandForwardDegrees;
constexpr float kFullForward = 3.5f;

Quaternion Turn(float x, float y, float z) { return math::Euler(x, y, z); }
// A turn by constant whole degrees, worked out once (whole numbers: not every compiler takes a
// float as a template argument).
template <int X, int Y, int Z>
const Quaternion& FixedTurn() {
  static const Quaternion turn = Turn(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z));
  return turn;
}

// The joints in the order the rest pose names them, which is the order the frame's pose is
// written in.
enum Joint {
  kHips, kSpine, kChest, kHead, kRightLowerArm, kLeftLowerArm, kRightUpperLeg, kRightLowerLeg, kLeftUpperLeg,
  kLeftLowerLeg, kRightUpperArm, kLeftUpperArm, kJointCount
};
constexpr engine::Ref<engine::Transform> CharacterPose::*kJointRefs[kJointCount] = {
    &CharacterPose::hips,          &CharacterPose::spine,         &CharacterPose::chest,
    &CharacterPose::head,          &CharacterPose::rightLowerArm, &CharacterPose::leftLowerArm,
    &CharacterPose::rightUpperLeg, &CharacterPose::rightLowerLeg, &CharacterPose::leftUpperLeg,
    &CharacterPose::leftLowerLeg,  &CharacterPose::rightUpperArm, &CharacterPose::leftUpperArm};

// The frame's pose is gathered here and each joint written once at the end: a joint written
// twice (the rest pose, then the state's pose) moves its whole subtree twice. The rest pose
// sets every joint, so every slot holds the frame's last word for its joint.
Quaternion g_pose[kJointCount];

void Set(Joint joint, const Quaternion& q) { g_pose[joint] = q; }

bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

// A joint turns to its asked rotation normalised, a function of the asked bits alone: asked the
// same bits while it still holds what that gave last time, the write would leave it as it is.
void CharacterPose::ApplyPose() {
  static_assert(kJoints == kJointCount);
  for (int i = 0; i < kJointCount; ++i) {
    engine::Transform* t = (this->*kJointRefs[i]).get();
    if (!t) continue;
    RememberedWrite& w = writes_[i];
    const Quaternion held = t->localRotation();
    if (w.joint == t && SameBits(w.asked, g_pose[i]) && SameBits(w.held, held)) continue;
    t->set_localRotation(g_pose[i]);
    w.joint = t;
    w.asked = g_pose[i];
    w.held = t->localRotation();
  }
}

namespace {

// The shortest rotation that turns direction a onto direction b.
Quaternion FromTo(const Vector3& a, const Vector3& b) {
  const Vector3 u = math::Normalized(a), v = math::Normalized(b);
  const float d = glm::dot(u, v);
  if (d > 0.99999f) return math::Identity;
  Vector3 axis = glm::cross(u, v);
  if (math::Magnitude(axis) < 1e-6f) axis = math::Normalized(glm::cross(u, math::Right));
  return glm::angleAxis(std::acos(math::Clamp(d, -1.f, 1.f)), math::Normalized(axis));
}

// The first descendant of that name, depth first.
engine::Transform* FindDeep(const engine::Transform* root, const std::string& name) {
  for (int i = 0; i < root->childCount(); ++i) {
    engine::Transform* child = root->GetChild(i);
    if (child->gameObject()->name() == name) return child;
    if (engine::Transform* deeper = FindDeep(child, name)) return deeper;
  }
  return nullptr;
}

// 0 -> 0, 1 -> 1, eased at both ends.
float Smooth(float t) {
  t = math::Clamp01(t);
  return t * t * (3.f - 2.f * t);
}
}  // namespace

void CharacterPose::Start() {
  FindJoints();
  if (!animator) animator = gameObject()->GetComponentInParent<engine::Animator>();
  if (!reach)
    if (auto* parent = transform()->parent()) reach = parent->gameObject()->GetComponentInParent<engine::TwoBoneIKConstraint>();
}

void CharacterPose::FindJoints() {
  auto find = [this](engine::Ref<engine::Transform>& joint, const char* name) {
    if (!joint) joint = FindDeep(transform(), name);
  };
  find(hips, "Hips");
  find(spine, "Spine");
  find(chest, "Chest");
  find(head, "Head");
  find(rightUpperArm, "RightUpperArm");
  find(rightLowerArm, "RightLowerArm");
  find(leftUpperArm, "LeftUpperArm");
  find(leftLowerArm, "LeftLowerArm");
  find(rightUpperLeg, "RightUpperLeg");
  find(rightLowerLeg, "RightLowerLeg");
  find(leftUpperLeg, "LeftUpperLeg");
  find(leftLowerLeg, "LeftLowerLeg");
}

void CharacterPose::LateUpdate() {
  Rest();
  PoseState();
  ApplyPose();
  ReachForBall();
}

void CharacterPose::Rest() {
  static const Quaternion rightArmOut = Turn(0.f, 0.f, kArmOut), leftArmOut = Turn(0.f, 0.f, -kArmOut);
  for (int i = kHips; i <= kLeftLowerLeg; ++i) Set(static_cast<Joint>(i), math::Identity);
  Set(kRightUpperArm, rightArmOut);
  Set(kLeftUpperArm, leftArmOut);
}

namespace {
// A float parameter of the character's animator, its name hashed once.
struct FloatParameter {
  explicit FloatParameter(std::string_view n) : name(n), id(engine::Animator::StringToHash(n)) {}
  float Of(engine::Animator* a) const { return a->GetFloat(id, name); }
  std::string_view name;
  int id;
};
}  // namespace

void CharacterPose::PoseState() {
  static const FloatParameter forwardSpeed("ForwardSpeed"), strafe("Strafe"), serviceMove("ServiceMove"),
      dinkMove("dinkmove");
  engine::Animator* anim = animator.get();
  if (!anim) return;
  // The state's name and time as the animator's state info gives them, read in place.
  const engine::AnimatorStateData* playing = anim->currentState();
  const std::string_view stateName = playing ? std::string_view(playing->name) : std::string_view();
  auto is = [stateName](std::string_view name) { return !stateName.empty() && stateName == name; };
  const float normalizedTime = anim->currentNormalizedTime();
  const float loop = normalizedTime - std::floor(normalizedTime);
  const float time = engine::Time::time();
  if (is("Locomotion")) {
    PoseRun(loop, forwardSpeed.Of(anim), strafe.Of(anim));
  } else if (is("ServeIdle")) {
    PoseServeStance(serviceMove.Of(anim), time);
  } else if (is("Service")) {
    PoseServe(math::Clamp01(normalizedTime));
  } else if (is("RightHit") || is("LeftHit")) {
    PoseSwing(math::Clamp01(normalizedTime), is("RightHit"));
  } else if (is("Dink")) {
    PoseDink(dinkMove.Of(anim), forwardSpeed.Of(anim), time);
  } else if (is("Win")) {
    const float wave = std::sin(time * kTwoPi * 1.5f) * 15.f;
    Set(kRightUpperArm, Turn(0.f, 0.f, 160.f + wave));
    Set(kLeftUpperArm, Turn(0.f, 0.f, -160.f - wave));
  } else if (is("Lose")) {
    Set(kHead, FixedTurn<25, 0, 0>());
    Set(kSpine, FixedTurn<12, 0, 0>());
  } else {
    // Idle: a slow breath and the paddle held ready.
    const float breath = std::sin(time * kTwoPi * 0.4f) * 2.f;
    Set(kChest, Turn(breath, 0.f, 0.f));
    Set(kRightUpperArm, FixedTurn<-25, 0, kArmOutDegrees>());
    Set(kRightLowerArm, FixedTurn<-35, 0, 0>());
  }
}

// A turn depends on nothing but its angles' bits, so the same bits give back the turn worked out
// for them last time. Always inlined: the run pose asks seven a frame, nearly all answered so.
[[gnu::always_inline]] inline const Quaternion& CharacterPose::RunTurn(int slot, float x, float y, float z) {
  RememberedTurn& r = runTurns_[slot];
  const std::uint32_t bx = std::bit_cast<std::uint32_t>(x), by = std::bit_cast<std::uint32_t>(y),
                      bz = std::bit_cast<std::uint32_t>(z);
  if (!r.known || r.x != bx || r.y != by || r.z != bz) {
    r.turn = Turn(x, y, z);
    r.x = bx;
    r.y = by;
    r.z = bz;
    r.known = true;
  }
  return r.turn;
}

void CharacterPose::PoseRun(float phase, float forward, float side) {
  const float f = math::Clamp(forward / kFullForward, -1.f, 1.f);
  const float s = math::Clamp(side, -1.f, 1.f);
  const float amount = math::Clamp01(std::sqrt(f * f + s * s));
  const float wave = std::sin(phase * kTwoPi);
  const float swing = wave * runSwingDegrees * amount;
  const float sideSwing = wave * runSwingDegrees * 0.6f * s;
  // Standing (an amount of +0), both knees come to +0 whatever the lift: a sine is within
  // [-1, 1], so each knee's first factor is +0 or more. Only a lift that is not a number would
  // make them differ, and it is one exactly when its angle is not finite.
  const float liftAngle = phase * kTwoPi + math::kPi / 2.f;
  float knee = 0.f, kneeOther = 0.f;
  if (std::bit_cast<std::uint32_t>(amount) != 0u || !std::isfinite(liftAngle)) {
    const float lift = std::sin(liftAngle);
    knee = (0.5f + 0.5f * lift) * 45.f * amount;
    kneeOther = (0.5f - 0.5f * lift) * 45.f * amount;
  }
  Set(kRightUpperLeg, RunTurn(0, -swing * math::Sign(f + 1e-3f), 0.f, sideSwing));
  Set(kLeftUpperLeg, RunTurn(1, swing * math::Sign(f + 1e-3f), 0.f, -sideSwing));
  Set(kRightLowerLeg, RunTurn(2, knee, 0.f, 0.f));
  Set(kLeftLowerLeg, RunTurn(3, kneeOther, 0.f, 0.f));
  Set(kSpine, RunTurn(4, -runLeanDegrees * f, 0.f, -runLeanDegrees * 0.5f * s));
  // Arms swing against the legs; the paddle arm stays a little raised.
  Set(kRightUpperArm, RunTurn(5, swing * 0.8f - 20.f, 0.f, kArmOut));
  Set(kRightLowerArm, FixedTurn<-40, 0, 0>());
  Set(kLeftUpperArm, RunTurn(6, -swing * 0.8f, 0.f, -kArmOut));
  Set(kLeftLowerArm, FixedTurn<-30, 0, 0>());
}

void CharacterPose::PoseServeStance(float move, float time) {
  const float shuffle = std::sin(time * kTwoPi * 2.f) * 18.f * std::fabs(move);
  Set(kRightUpperLeg, Turn(0.f, 0.f, 6.f + shuffle));
  Set(kLeftUpperLeg, Turn(0.f, 0.f, -6.f - shuffle));
  // The ball hand out in front, the paddle drawn back low.
  Set(kLeftUpperArm, FixedTurn<kBallHandForwardDegrees, 0, -kArmOutDegrees>());
  Set(kRightUpperArm, FixedTurn<30, 0, 15>());
  Set(kRightLowerArm, FixedTurn<-20, 0, 0>());
}

void CharacterPose::PoseServe(float t) {
  // The clip strikes at 0.55 / 1.3 of its length: draw back, swing through low, follow up high.
  const float strike = 0.55f / 1.3f;
  const float back = Smooth(t / strike);
  const float through = Smooth((t - strike) / (1.f - strike));
  const float swing = t < strike ? 30.f + 30.f * back : 60.f - 190.f * through;
  Set(kRightUpperArm, Turn(swing, 0.f, 15.f));
  Set(kRightLowerArm, FixedTurn<-25, 0, 0>());
  Set(kLeftUpperArm, Turn(kBallHandForward - 30.f * through, 0.f, -kArmOut - 10.f * through));
  Set(kSpine, Turn(-12.f * through, 20.f * (back - 2.f * through), 0.f));
  Set(kRightUpperLeg, Turn(-15.f * through, 0.f, 6.f));
  Set(kLeftUpperLeg, Turn(10.f * back, 0.f, -6.f));
}

void CharacterPose::PoseSwing(float t, bool forehand) {
  // The strike comes early in the clip (0.1 s of 0.6 s): a quick swing, then the follow-through.
  const float strike = 0.1f / 0.6f;
  const float through = t < strike ? Smooth(t / strike) * 0.6f : 0.6f + 0.4f * Smooth((t - strike) / (1.f - strike));
  const float side = forehand ? 1.f : -1.f;
  // Across the body: from the swing side behind to the other side in front.
  const float yaw = side * (-70.f + 150.f * through);
  Set(kRightUpperArm, Turn(-60.f, yaw, forehand ? 70.f : 20.f));
  Set(kRightLowerArm, FixedTurn<-20, 0, 0>());
  Set(kChest, Turn(0.f, side * (-25.f + 50.f * through), 0.f));
  Set(kLeftUpperArm, FixedTurn<-20, 0, -25>());
  Set(kRightUpperLeg, FixedTurn<-10, 0, 8>());
  Set(kLeftUpperLeg, FixedTurn<10, 0, -8>());
  Set(kRightLowerLeg, FixedTurn<20, 0, 0>());
  Set(kLeftLowerLeg, FixedTurn<20, 0, 0>());
}

void CharacterPose::PoseDink(float side, float forward, float time) {
  // Low and square to the net, the paddle out in front; the feet shuffle with the slide.
  const float shuffle = std::sin(time * kTwoPi * 2.5f) * 14.f * math::Clamp01(std::fabs(side));
  const float lean = 20.f + 4.f * math::Clamp(forward / kFullForward, -1.f, 1.f);
  Set(kSpine, Turn(-lean, 0.f, 0.f));
  Set(kRightUpperLeg, Turn(-35.f, 0.f, 12.f + shuffle));
  Set(kLeftUpperLeg, Turn(-35.f, 0.f, -12.f - shuffle));
  Set(kRightLowerLeg, FixedTurn<55, 0, 0>());
  Set(kLeftLowerLeg, FixedTurn<55, 0, 0>());
  Set(kRightUpperArm, FixedTurn<-55, 0, 20>());
  Set(kRightLowerArm, FixedTurn<-30, 0, 0>());
  Set(kLeftUpperArm, FixedTurn<-35, 0, -20>());
}

void CharacterPose::ReachForBall() {
  engine::TwoBoneIKConstraint* ik = reach.get();
  engine::Transform* shoulder = rightUpperArm.get();
  if (!ik || !shoulder || ik->weight() <= 0.f || !ik->target) return;
  const Vector3 toTarget = ik->target->position() - shoulder->position();
  if (math::Magnitude(toTarget) < 1e-4f) return;
  // In the shoulder's parent space, turn the arm from hanging down onto the target.
  engine::Transform* parent = shoulder->parent();
  const Quaternion parentRotation = parent ? parent->rotation() : math::Identity;
  const Quaternion aim = FromTo(math::Down, glm::inverse(parentRotation) * toTarget);
  shoulder->set_localRotation(math::Slerp(shoulder->localRotation(), aim, ik->weight()));
  if (engine::Transform* elbow = rightLowerArm.get())
    elbow->set_localRotation(math::Slerp(elbow->localRotation(), math::Identity, ik->weight()));
}

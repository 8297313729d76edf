#include <fmt/format.h>

#include <memory>
#include <string>

#include "content/Players.h"
#include "engine/anim/Avatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "players/PlayerHand.h"
#include "players/PlayerPaddle.h"

namespace content {

namespace {
using engine::HumanBodyBones;
using engine::Vector3;

// The figure's joints, in the body model's space (origin between the feet, facing +z).
const Vector3 kHips{0.f, 0.95f, 0.f};
const Vector3 kHipsToSpine{0.f, 0.25f, 0.f};
const Vector3 kSpineToChest{0.f, 0.2f, 0.f};
const Vector3 kChestToHead{0.f, 0.27f, 0.f};
const Vector3 kChestToShoulder{0.22f, 0.05f, 0.f};
const Vector3 kShoulderToElbow{0.f, -0.28f, 0.f};
const Vector3 kElbowToHand{0.f, -0.26f, 0.f};
const Vector3 kHipsToLeg{0.1f, -0.05f, 0.f};
const Vector3 kHipToKnee{0.f, -0.43f, 0.f};
const Vector3 kKneeToFoot{0.f, -0.42f, 0.f};
// Where the serve's ball waits and where the paddle is held.
const Vector3 kBallHand{-0.3f, 1.0f, 0.35f};
const Vector3 kPaddlePoint{0.45f, 1.0f, 0.3f};

engine::Transform* Joint(const char* name, engine::Transform* parent, const Vector3& local) {
  auto* go = engine::GameObject::Create(name, parent);
  go->transform()->set_localPosition(local);
  return go->transform();
}

void Arm(engine::Transform* chest, float side, const char* upper, const char* lower, const char* hand) {
  auto* shoulder = Joint(upper, chest, Vector3(side * kChestToShoulder.x, kChestToShoulder.y, kChestToShoulder.z));
  auto* elbow = Joint(lower, shoulder, kShoulderToElbow);
  Joint(hand, elbow, kElbowToHand);
}

void Leg(engine::Transform* hips, float side, const char* upper, const char* lower, const char* foot) {
  auto* hip = Joint(upper, hips, Vector3(side * kHipsToLeg.x, kHipsToLeg.y, kHipsToLeg.z));
  auto* knee = Joint(lower, hip, kHipToKnee);
  Joint(foot, knee, kKneeToFoot);
}

engine::GameObject* BuildBody(int /*character*/) {
  auto* root = engine::GameObject::Create(kBodyRootName);
  auto* t = root->transform();
  auto* hips = Joint("Hips", t, kHips);
  auto* spine = Joint("Spine", hips, kHipsToSpine);
  auto* chest = Joint("Chest", spine, kSpineToChest);
  Joint("Head", chest, kChestToHead);
  Arm(chest, 1.f, "RightUpperArm", "RightLowerArm", "RightHand");
  Arm(chest, -1.f, "LeftUpperArm", "LeftLowerArm", "LeftHand");
  Leg(hips, 1.f, "RightUpperLeg", "RightLowerLeg", "RightFoot");
  Leg(hips, -1.f, "LeftUpperLeg", "LeftLowerLeg", "LeftFoot");
  Joint("BallHand", t, kBallHand)->gameObject()->AddComponent<PlayerHand>();
  Joint("PaddlePoint", t, kPaddlePoint)->gameObject()->AddComponent<PlayerPaddle>();
  return root;
}

std::shared_ptr<engine::Avatar> MakeFigureAvatar() {
  auto avatar = std::make_shared<engine::Avatar>();
  avatar->name = "Figure";
  const std::string body = kBodyRootName;
  const std::string chest = body + "/Hips/Spine/Chest";
  avatar->bones = {
      {HumanBodyBones::Hips, body + "/Hips"},
      {HumanBodyBones::Spine, body + "/Hips/Spine"},
      {HumanBodyBones::Chest, chest},
      {HumanBodyBones::Head, chest + "/Head"},
      {HumanBodyBones::RightUpperArm, chest + "/RightUpperArm"},
      {HumanBodyBones::RightLowerArm, chest + "/RightUpperArm/RightLowerArm"},
      {HumanBodyBones::RightHand, chest + "/RightUpperArm/RightLowerArm/RightHand"},
      {HumanBodyBones::LeftUpperArm, chest + "/LeftUpperArm"},
      {HumanBodyBones::LeftLowerArm, chest + "/LeftUpperArm/LeftLowerArm"},
      {HumanBodyBones::LeftHand, chest + "/LeftUpperArm/LeftLowerArm/LeftHand"},
  };
  return avatar;
}
}  // namespace

void RegisterCharacterBodies() {
  engine::Resources::Register<engine::Avatar>(kFigureAvatar, MakeFigureAvatar);
  for (int i = 0; i < kCharacterCount; ++i)
    engine::Resources::RegisterTemplate(fmt::format("{}{}", kCharacterBodyPrefix, i), [i] { return BuildBody(i); });
}

}  // namespace content

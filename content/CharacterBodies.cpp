/*
 * Builds the players' figures from boxes, spheres, capsules and cylinders hung on a tree of
 * joints, and describes that tree in an avatar. RegisterCharacterBodies hands the builders to the
 * resource registry. BuildBody takes a character number, picks the colours from kLooks, makes one
 * set of materials and passes it to Arm, Leg and Paddle. These place joints with Joint and shapes
 * with Piece, whose meshes are private copies from the cache in Kept. The joint names and parents
 * in BuildBody and the paths in MakeFigureAvatar describe the same tree, so they have to change
 * together.
 */
#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "content/Content.h"
#include "content/Players.h"
#include "content/art/ArtKit.h"
#include "content/art/Palette.h"
#include "engine/anim/Avatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "players/CharacterPose.h"
#include "players/PlayerHand.h"
#include "players/PlayerPaddle.h"

namespace content {

namespace {
using engine::HumanBodyBones;
using engine::Vector3;

// The figure's joints, in the body model's space (origin between the feet, facing +z).
const Vector3 kHips{0.f, 0.95f, 0.f};
// Each offset counts from the parent joint, so heights add up: the spine is at 0.95 + 0.25 = 1.2,
// the chest at 1.4 and the head at 1.67. Down the leg the hip is at 0.9, the knee at 0.47 and the
// foot at 0.05.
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

// Each character's colours: the shirt of its portrait, shorts in its portrait's ground colour.
struct Look {
  engine::Color shirt;
  engine::Color shorts;
  engine::Color skin;
  engine::Color hair;
};
// The index is the character number. More rows than kCharacterCount won't compile, but a raised
// count without a new row does, and gives that character a value-initialised look.
constexpr Look kLooks[kCharacterCount] = {
    {engine::Rgb(0xF2B134), engine::Rgb(0x2A62A8), palette::Skin[0], engine::Rgb(0x3B2A1A)},
    {engine::Rgb(0xFFFFFF), engine::Rgb(0xDB2B39), palette::Skin[2], engine::Rgb(0x111111)},
    {engine::Rgb(0x29335C), engine::Rgb(0x3C8A57), palette::Skin[1], engine::Rgb(0x8A5A2B)},
    {engine::Rgb(0xF0E6D2), engine::Rgb(0x8E7DBE), palette::Skin[3], engine::Rgb(0x1A1A1A)},
    {engine::Rgb(0x1F2A44), engine::Rgb(0xF3A712), palette::Skin[4], engine::Rgb(0xD9B061)},
    {engine::Rgb(0xE4572E), engine::Rgb(0x29335C), palette::Skin[0], engine::Rgb(0x5A3A22)},
    {engine::Rgb(0xDB2B39), engine::Rgb(0x669BBC), palette::Skin[2], engine::Rgb(0x2B1B10)},
    {engine::Rgb(0xA8C686), engine::Rgb(0x222222), palette::Skin[1], engine::Rgb(0xB5651D)},
};
constexpr engine::Color kShoe = engine::Rgb(0xF4F4F4);
constexpr engine::Color kPaddleFace = engine::Rgb(0x1D1D1F);
constexpr engine::Color kPaddleEdge = engine::Rgb(0xE8E8E8);

// The figure's limbs and their sizes (m).
constexpr float kUpperArmRadius = 0.055f, kUpperArmLength = 0.32f;
constexpr float kLowerArmRadius = 0.045f, kLowerArmLength = 0.3f;
constexpr float kHandRadius = 0.05f;
constexpr float kUpperLegRadius = 0.075f, kUpperLegLength = 0.48f;
constexpr float kLowerLegRadius = 0.06f, kLowerLegLength = 0.46f;
const Vector3 kTorso{0.38f, 0.5f, 0.22f};
const Vector3 kPelvis{0.36f, 0.22f, 0.22f};
const Vector3 kShoe3{0.11f, 0.07f, 0.26f};
constexpr float kHeadRadius = 0.13f;
constexpr float kHairRadius = 0.135f;
const Vector3 kPaddleFaceSize{0.2f, 0.24f, 0.018f};
// Wider and taller than the face but thinner: the edge shows 7.5 mm beyond it all round, while the
// face stands 3 mm proud on both sides and covers the middle.
const Vector3 kPaddleEdgeSize{0.215f, 0.255f, 0.012f};
constexpr float kGripRadius = 0.016f, kGripLength = 0.13f;

struct Paint {
  std::shared_ptr<engine::Material> shirt, shorts, skin, hair, shoe, paddleFace, paddleEdge;
};

// Every body is made of the same few shapes and is built again at every point, so each shape is
// worked out once per process and every body gets its own copy of it (the copy is what a fresh
// build would give: the shapes are plain functions of their sizes).
enum class Shape { Box, Sphere, Capsule, Cylinder };
using ShapeKey = std::tuple<Shape, float, float, float, int, int>;

// Finds the shape by its exact sizes, building it on the first request, and returns a new mesh
// each time, so that a change to one body's mesh reaches neither the kept one nor another body.
std::shared_ptr<engine::Mesh> Kept(const ShapeKey& key) {
  static std::map<ShapeKey, std::shared_ptr<const engine::Mesh>> made;
  auto it = made.find(key);
  if (it == made.end()) {
    // The slots' meaning depends on the shape: a, b and c are a box's sides; for the round shapes
    // a is the radius, and b is the height of a capsule or cylinder. n and m are the side and ring
    // counts.
    const auto& [shape, a, b, c, n, m] = key;
    std::shared_ptr<engine::Mesh> built;
    switch (shape) {
      case Shape::Box: built = engine::Mesh::Box(Vector3(a, b, c)); break;
      case Shape::Sphere: built = engine::Mesh::Sphere(a, n, m); break;
      case Shape::Capsule: built = engine::Mesh::Capsule(a, b, n, m); break;
      case Shape::Cylinder: built = engine::Mesh::Cylinder(a, b, n); break;
    }
    it = made.emplace(key, std::move(built)).first;
  }
  const engine::Mesh& kept = *it->second;
  auto copy = std::make_shared<engine::Mesh>();
  // Copied field by field, so mesh data held in a further field would be lost from the bodies
  // until it is copied here too.
  copy->name = kept.name;
  copy->vertices = kept.vertices;
  copy->submeshes = kept.submeshes;
  copy->closed = kept.closed;
  return copy;
}
// Slots a shape has no use for are set to zero: a varying value there would give equal shapes
// different keys and build them again.
std::shared_ptr<engine::Mesh> BoxOf(const Vector3& size) { return Kept({Shape::Box, size.x, size.y, size.z, 0, 0}); }
std::shared_ptr<engine::Mesh> SphereOf(float radius, int segments = 24, int rings = 16) {
  return Kept({Shape::Sphere, radius, 0.f, 0.f, segments, rings});
}
std::shared_ptr<engine::Mesh> CapsuleOf(float radius, float height, int segments = 20, int capRings = 8) {
  return Kept({Shape::Capsule, radius, height, 0.f, segments, capRings});
}
std::shared_ptr<engine::Mesh> CylinderOf(float radius, float height, int segments = 24) {
  return Kept({Shape::Cylinder, radius, height, 0.f, segments, 0});
}

// A part of the figure; `simple` is the fewer-sided stand-in the lowest quality draws.
void Piece(const char* name, engine::Transform* joint, std::shared_ptr<engine::Mesh> mesh,
           const std::shared_ptr<engine::Material>& material, const Vector3& offset,
           std::shared_ptr<engine::Mesh> simple = nullptr) {
  auto* go = art::MeshObject(name, joint, std::move(mesh), {material}, layers::Character);
  go->GetComponent<engine::MeshFilter>()->simpleMesh = std::move(simple);
  go->transform()->set_localPosition(offset);
}

// Round parts as the lowest quality draws them: a limb a few pixels wide needs few sides.
std::shared_ptr<engine::Mesh> SimpleSphere(float radius) { return SphereOf(radius, 10, 7); }

// A limb piece hanging down from its joint.
void Limb(const char* name, engine::Transform* joint, float radius, float length,
          const std::shared_ptr<engine::Material>& material) {
  // With the length counting both caps, this puts the top cap's centre on the joint, so the limb
  // turns about its rounded end. For the upper arm the offset is -0.16 + 0.055 = -0.105.
  Piece(name, joint, CapsuleOf(radius, length), material, Vector3(0.f, -length / 2.f + radius, 0.f),
        CapsuleOf(radius, length, 8, 3));
}

engine::Transform* Joint(const char* name, engine::Transform* parent, const Vector3& local) {
  auto* go = engine::GameObject::Create(name, parent);
  go->transform()->set_localPosition(local);
  return go->transform();
}

// side is 1 for the right arm (+x) and -1 for the left. It mirrors only the shoulder, because the
// joints below lie at x = 0 from their parents. The wrist is returned so that the paddle can be
// hung on it.
engine::Transform* Arm(engine::Transform* chest, float side, const char* upper, const char* lower, const char* hand,
                       const Paint& paint) {
  auto* shoulder = Joint(upper, chest, Vector3(side * kChestToShoulder.x, kChestToShoulder.y, kChestToShoulder.z));
  Limb("Sleeve", shoulder, kUpperArmRadius, kUpperArmLength, paint.shirt);
  auto* elbow = Joint(lower, shoulder, kShoulderToElbow);
  Limb("Forearm", elbow, kLowerArmRadius, kLowerArmLength, paint.skin);
  auto* wrist = Joint(hand, elbow, kElbowToHand);
  Piece("Hand", wrist, SphereOf(kHandRadius), paint.skin, Vector3(0.f), SimpleSphere(kHandRadius));
  return wrist;
}

void Leg(engine::Transform* hips, float side, const char* upper, const char* lower, const char* foot, const Paint& paint) {
  auto* hip = Joint(upper, hips, Vector3(side * kHipsToLeg.x, kHipsToLeg.y, kHipsToLeg.z));
  Limb("Thigh", hip, kUpperLegRadius, kUpperLegLength, paint.skin);
  auto* knee = Joint(lower, hip, kHipToKnee);
  Limb("Shin", knee, kLowerLegRadius, kLowerLegLength, paint.skin);
  auto* ankle = Joint(foot, knee, kKneeToFoot);
  // The box's top ends 1 cm above the ankle, and the shift forward makes it reach from 8 cm behind
  // the joint to 18 cm in front.
  Piece("Shoe", ankle, BoxOf(kShoe3), paint.shoe, Vector3(0.f, -kShoe3.y / 2.f + 0.01f, 0.05f));
}

// The paddle in the right hand: the grip in the fist, the face below it along the forearm.
void Paddle(engine::Transform* hand, const Paint& paint) {
  auto* paddle = Joint("Paddle", hand, Vector3(0.f, -0.02f, 0.f));
  Piece("Grip", paddle, CylinderOf(kGripRadius, kGripLength), paint.paddleEdge,
        Vector3(0.f, -kGripLength / 2.f, 0.f), CylinderOf(kGripRadius, kGripLength, 8));
  // -0.13 - 0.12 = -0.25, which brings the face's upper side level with the grip's lower end.
  const float faceCentre = -kGripLength - kPaddleFaceSize.y / 2.f;
  Piece("Edge", paddle, BoxOf(kPaddleEdgeSize), paint.paddleEdge, Vector3(0.f, faceCentre, 0.f));
  Piece("Face", paddle, BoxOf(kPaddleFaceSize), paint.paddleFace, Vector3(0.f, faceCentre, 0.f));
}

// character must be from 0 to kCharacterCount - 1, since it indexes kLooks directly.
engine::GameObject* BuildBody(int character) {
  const Look& look = kLooks[character];
  const std::string tag = std::to_string(character);
  // The number in the name tells apart the materials whose colour depends on the character; shoes
  // and paddle look the same on all of them and go without.
  const Paint paint{art::Solid(look.shirt, "Shirt" + tag),   art::Solid(look.shorts, "Shorts" + tag),
                    art::Solid(look.skin, "Skin" + tag),     art::Solid(look.hair, "Hair" + tag),
                    art::Solid(kShoe, "Shoe"),               art::Solid(kPaddleFace, "PaddleFace"),
                    art::Solid(kPaddleEdge, "PaddleEdge")};
  auto* root = engine::GameObject::Create(kBodyRootName);
  auto* t = root->transform();
  auto* hips = Joint("Hips", t, kHips);
  Piece("Shorts", hips, BoxOf(kPelvis), paint.shorts, Vector3(0.f, 0.02f, 0.f));
  auto* spine = Joint("Spine", hips, kHipsToSpine);
  auto* chest = Joint("Chest", spine, kSpineToChest);
  // Hangs from the spine, so turning the chest joint moves the head and arms but leaves the torso
  // where it is.
  Piece("Torso", spine, BoxOf(kTorso), paint.shirt, Vector3(0.f, 0.1f, 0.f));
  auto* head = Joint("Head", chest, kChestToHead);
  Piece("Face", head, SphereOf(kHeadRadius), paint.skin, Vector3(0.f, 0.06f, 0.f), SimpleSphere(kHeadRadius));
  // Slightly larger than the face, 4 cm higher and 3 cm further back, so it covers the crown and
  // the back of the head and leaves the front of the face showing.
  Piece("Hair", head, SphereOf(kHairRadius), paint.hair, Vector3(0.f, 0.1f, -0.03f), SimpleSphere(kHairRadius));
  engine::Transform* rightHand = Arm(chest, 1.f, "RightUpperArm", "RightLowerArm", "RightHand", paint);
  Arm(chest, -1.f, "LeftUpperArm", "LeftLowerArm", "LeftHand", paint);
  Paddle(rightHand, paint);
  Leg(hips, 1.f, "RightUpperLeg", "RightLowerLeg", "RightFoot", paint);
  Leg(hips, -1.f, "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", paint);
  // This point and the next hang from the root and not from the hands, so they keep their place on
  // the body while the arms move.
  Joint("BallHand", t, kBallHand)->gameObject()->AddComponent<PlayerHand>();
  Joint("PaddlePoint", t, kPaddlePoint)->gameObject()->AddComponent<PlayerPaddle>();
  root->AddComponent<CharacterPose>();
  return root;
}

std::shared_ptr<engine::Avatar> MakeFigureAvatar() {
  auto avatar = std::make_shared<engine::Avatar>();
  avatar->name = "Figure";
  // The paths start with the name BuildBody gives its root and repeat the joint names letter for
  // letter. The leg joints have no entry.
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
  // The number is captured by value because the builder outlives the loop variable.
  for (int i = 0; i < kCharacterCount; ++i)
    engine::Resources::RegisterTemplate(fmt::format("{}{}", kCharacterBodyPrefix, i), [i] { return BuildBody(i); });
}

}  // namespace content

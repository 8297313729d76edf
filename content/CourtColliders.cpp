/*
 * Builds the invisible collision boxes of the court: playing surface, surrounding ground, net, net
 * posts and fences, all under one root that BuildCourtColliders returns. Each box gets the layer
 * that tells other code what was touched.
 */
#include <cmath>

#include "content/Content.h"
#include "content/Rally.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace content {

namespace {
// A real pickleball court, in metres.
constexpr float kHalfWidth = 3.05f;       // sidelines
constexpr float kHalfLength = 6.705f;     // baselines
constexpr float kCourtThickness = 0.1f;
constexpr float kGroundDrop = 0.001f;     // the court wins inside the lines
constexpr float kGroundWidth = 40.f;
constexpr float kGroundLength = 50.f;
constexpr float kGroundThickness = 1.f;
constexpr float kNetCentreHeight = 0.864f;
constexpr float kNetPostHeight = 0.914f;
constexpr float kNetPostX = 3.35f;
constexpr float kNetThickness = 0.03f;
constexpr float kNetDepthBelowTop = 1.f;  // the net's boxes reach below the court
constexpr float kFenceX = 9.f;
constexpr float kFenceZ = 12.f;
constexpr float kFenceHeight = 3.f;
constexpr float kFenceThickness = 0.2f;

engine::GameObject* Box(const char* name, engine::Transform* parent, int layer, const engine::Vector3& centre,
                        const engine::Vector3& size, const engine::Quaternion& rotation = engine::math::Identity) {
  auto* go = engine::GameObject::Create(name, parent);
  go->set_layer(layer);
  // World position and rotation, set after parenting, so the box lands on these coordinates
  // wherever the parent stands.
  go->transform()->set_position(centre);
  go->transform()->set_rotation(rotation);
  go->AddComponent<engine::BoxCollider>()->size = size;
  return go;
}
}  // namespace

engine::GameObject* BuildCourtColliders() {
  using engine::Vector3;
  auto* root = engine::GameObject::Create("CourtColliders");
  auto* t = root->transform();
  // Half the thickness down puts the top face at y = 0. The ground slab runs on beneath the court
  // with its top at -0.001, so a falling ball meets the court first inside the lines.
  Box("Court", t, layers::Court, {0, -kCourtThickness / 2, 0}, {2 * kHalfWidth, kCourtThickness, 2 * kHalfLength});
  Box("Ground", t, layers::Ground, {0, -kGroundDrop - kGroundThickness / 2, 0},
      {kGroundWidth, kGroundThickness, kGroundLength});

  // The net sags from the posts to the centre: each half is a box tilted along its top line.
  const float rise = kNetPostHeight - kNetCentreHeight;
  // The rise of 0.05 over 3.05 gives about 0.94 degrees, and a top line slightly longer than the
  // half width.
  const float tilt = std::atan2(rise, kHalfWidth);
  const float length = std::hypot(kHalfWidth, rise);
  for (int side : {-1, 1}) {
    const float angle = side * tilt * engine::math::Rad2Deg;
    const Vector3 topMiddle(side * kHalfWidth / 2, (kNetCentreHeight + kNetPostHeight) / 2, 0);
    // The box's own downward direction after the tilt. Going half the depth along it from the
    // middle of the top line gives the box's centre, about y = 0.39, and keeps the top face on
    // that line.
    const Vector3 down(side * std::sin(tilt), -std::cos(tilt), 0);
    Box(side < 0 ? "NetLeft" : "NetRight", t, layers::Wall, topMiddle + down * (kNetDepthBelowTop / 2),
        {length, kNetDepthBelowTop, kNetThickness}, engine::math::Euler(0, 0, angle));
    // 3.35 - 3.05 = 0.3, so the post fills the gap from the sideline outwards, centred at x = 3.2.
    const float postWidth = kNetPostX - kHalfWidth;
    Box(side < 0 ? "NetPostLeft" : "NetPostRight", t, layers::Wall,
        {side * (kHalfWidth + postWidth / 2), kNetPostHeight / 2, 0}, {postWidth, kNetPostHeight, kNetThickness});
  }

  for (int side : {-1, 1}) {
    Box(side < 0 ? "FenceLeft" : "FenceRight", t, layers::Wall, {side * kFenceX, kFenceHeight / 2, 0},
        {kFenceThickness, kFenceHeight, 2 * kFenceZ});
    // The end fences span the full 18 m between the side fences' centre lines, so the boxes
    // overlap at the corners and leave no gap.
    Box(side < 0 ? "FenceBack" : "FenceFront", t, layers::Wall, {0, kFenceHeight / 2, side * kFenceZ},
        {2 * kFenceX, kFenceHeight, kFenceThickness});
  }
  return root;
}

}  // namespace content

#include <cmath>

#include "content/Content.h"
#include "content/Rally.h"
#include "content/art/ArtKit.h"
#include "content/art/Palette.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "rally/AimMovement.h"
#include "rally/TennisBall.h"

namespace content {

namespace {
constexpr float kBallDiameter = 0.074f;  // a 74 mm ball: unit sphere of radius 0.5 scaled
constexpr float kCourtTop = 0.f;         // matches the court collider's top
constexpr float kTrailSeconds = 0.25f;
// A real ball is a few pixels across from the broadcast camera; it is drawn larger than it
// collides so it can be followed.
constexpr float kBallDrawnScale = 1.6f;

engine::GameObject* BuildBall() {
  auto* go = engine::GameObject::Create("Ball");
  go->set_tag("Ball");
  go->set_layer(layers::Ball);
  go->transform()->set_localScale(engine::Vector3(kBallDiameter));
  go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  // What is drawn: a child that the ball places between its fixed steps.
  auto* visual = engine::GameObject::Create("Visual", go->transform());
  visual->set_layer(layers::Ball);
  // Made once: a ball is built for every point. A few pixels across on the screen, the lowest
  // level draws one of fewer sides.
  static const auto full = engine::Mesh::Sphere(0.5f * kBallDrawnScale, 20, 14);
  static const auto simple = engine::Mesh::Sphere(0.5f * kBallDrawnScale, 10, 7);
  visual->AddComponent<engine::MeshFilter>(full)->simpleMesh = simple;
  visual->AddComponent<engine::MeshRenderer>(std::vector{art::Solid(palette::Ball, "Ball")});
  auto* trail = engine::GameObject::Create("Trail", visual->transform());
  // A short fading streak behind the flying ball, in world metres.
  auto* streak = trail->AddComponent<engine::TrailRenderer>();
  streak->time = kTrailSeconds;
  streak->startWidth = kBallDiameter * kBallDrawnScale * 0.8f;
  streak->startColor = engine::Color(palette::Ball.r, palette::Ball.g, palette::Ball.b, 0.55f);
  streak->endColor = engine::Color(palette::Ball.r, palette::Ball.g, palette::Ball.b, 0.f);
  auto* ball = go->AddComponent<TennisBall>();
  ball->courtLayer = engine::LayerMask(engine::LayerMask::Bit(layers::Court));
  ball->groundLayer = engine::LayerMask(engine::LayerMask::Bit(layers::Ground));
  ball->wallLayer = engine::LayerMask(engine::LayerMask::Bit(layers::Wall));
  ball->courtHeight = kCourtTop;
  ball->trailRenderer = trail;
  ball->visual = visual->transform();
  return go;
}
constexpr float kAimHeightOffset = 0.02f;  // just above a y = 0 court

// The aim marker as it lies on the court: a ring round a dot, large enough to read from the
// far baseline, where the camera sees it at a grazing angle.
constexpr float kMarkerOuter = 0.6f;
constexpr float kMarkerInner = 0.4f;
constexpr float kMarkerDot = 0.16f;
// A dark rim under the ring keeps it apart from a light court.
constexpr float kMarkerRim = 0.045f;
constexpr engine::Color kMarkerRimColour = engine::Rgb(0x0B1A10, 0.55f);
constexpr int kMarkerSegments = 40;

// Flat ring from radius `inner` to `outer` (a disc when inner is 0) at height y, facing up.
void FlatRing(engine::Mesh& m, float inner, float outer, float y, int segments) {
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.f * engine::math::kPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2.f * engine::math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const engine::Vector3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    const engine::Vector3 up(0, y, 0);
    m.AddQuad(0, up + d0 * inner, up + d0 * outer, up + d1 * outer, up + d1 * inner);
  }
}

std::shared_ptr<engine::Mesh> MarkerMesh() {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "AimMarker";
  FlatRing(*m, kMarkerInner, kMarkerOuter, 0.f, kMarkerSegments);
  FlatRing(*m, 0.f, kMarkerDot, 0.f, kMarkerSegments);
  return m;
}

std::shared_ptr<engine::Mesh> MarkerRimMesh() {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "AimMarkerRim";
  FlatRing(*m, kMarkerInner - kMarkerRim, kMarkerOuter + kMarkerRim, 0.f, kMarkerSegments);
  return m;
}

engine::GameObject* BuildAimMarker() {
  auto* go = engine::GameObject::Create("AimMarker");
  auto* aim = go->AddComponent<AimMovement>();
  // Drawn as it is, under no light, pulled above the court and its lines; it casts no shadow.
  auto mark = art::Solid(aim->normalAimColor, "AimMarker", engine::ShaderKind::Unlit);
  mark->depthOffset = 4.f;
  engine::GameObject* sprite = art::MeshObject("Sprite", go->transform(), MarkerMesh(), {mark});
  sprite->GetComponent<engine::MeshRenderer>()->castShadows = false;
  auto rim = art::Solid(kMarkerRimColour, "AimMarkerRim", engine::ShaderKind::Unlit);
  rim->transparent = true;
  rim->depthOffset = 3.f;
  engine::GameObject* rimObject = art::MeshObject("Rim", sprite->transform(), MarkerRimMesh(), {rim});
  rimObject->GetComponent<engine::MeshRenderer>()->castShadows = false;
  rimObject->transform()->set_localPosition({0, -0.002f, 0});
  aim->spriteImage = sprite;
  sprite->SetActive(false);  // until aiming is allowed
  aim->heightOffset = kAimHeightOffset;
  aim->surfaceLayer = engine::LayerMask(engine::LayerMask::Bit(layers::Court));
  return go;
}
}  // namespace

void RegisterRallyTemplates() {
  engine::Resources::RegisterTemplate(kBallTemplate, BuildBall);
  engine::Resources::RegisterTemplate(kAimMarkerTemplate, BuildAimMarker);
}

}  // namespace content

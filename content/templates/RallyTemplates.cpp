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
  go->AddComponent<engine::MeshFilter>(engine::Mesh::Sphere(0.5f * kBallDrawnScale, 20, 14));
  go->AddComponent<engine::MeshRenderer>(std::vector{art::Solid(palette::Ball, "Ball")});
  auto* trail = engine::GameObject::Create("Trail", go->transform());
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
  return go;
}
constexpr float kAimHeightOffset = 0.02f;  // just above a y = 0 court

engine::GameObject* BuildAimMarker() {
  auto* go = engine::GameObject::Create("AimMarker");
  auto* aim = go->AddComponent<AimMovement>();
  aim->spriteImage = engine::GameObject::Create("Sprite", go->transform());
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

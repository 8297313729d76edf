#include "content/Content.h"
#include "content/Rally.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "rally/AimMovement.h"
#include "rally/TennisBall.h"

namespace content {

namespace {
constexpr float kBallDiameter = 0.074f;  // a 74 mm ball: unit sphere of radius 0.5 scaled
constexpr float kCourtTop = 0.f;         // matches the court collider's top

engine::GameObject* BuildBall() {
  auto* go = engine::GameObject::Create("Ball");
  go->set_tag("Ball");
  go->set_layer(layers::Ball);
  go->transform()->set_localScale(engine::Vector3(kBallDiameter));
  go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  auto* trail = engine::GameObject::Create("Trail", go->transform());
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

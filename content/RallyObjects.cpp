#include "content/Content.h"
#include "content/Rally.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Run.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "rally/ColliderDetector.h"
#include "rally/CourtZoneData.h"
#include "rally/DinkingManager.h"
#include "rally/KitchenArea.h"
#include "rally/ShotZoneHighlighter.h"

namespace content {

namespace {
constexpr float kHalfWidth = 3.05f;
constexpr float kHalfLength = 6.705f;
constexpr float kKitchenDepth = 2.13f;
constexpr float kAreaThickness = 0.01f;  // target areas are thin slabs whose top is the court

engine::BoxCollider* AreaBox(engine::GameObject* go, const engine::Vector3& size) {
  go->set_layer(layers::Zone);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  return box;
}

// The zone tints: the shown zone lightens the court, the kitchen marker warms it.
constexpr engine::Color kZoneTint = engine::Rgb(0xFFFFFF, 0.22f);
constexpr engine::Color kKitchenTint = engine::Rgb(0xF2B134, 0.26f);
constexpr float kMarkerLift = 0.004f;

std::shared_ptr<engine::Material> Tint(const engine::Color& c, const char* name, float depthOffset) {
  auto m = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, c, name);
  m->transparent = true;
  m->depthOffset = depthOffset;
  return m;
}
// Shared by both halves and every point's reload, for one run.
struct DecalKit {
  std::shared_ptr<engine::Material> zone, kitchen;
  // A flat unit square facing up: scaled to a zone's size it covers the zone exactly.
  std::shared_ptr<engine::Mesh> square;
};
DecalKit g_decals;
const bool g_decalsReset = engine::Run::OnReset([] { g_decals = {}; });

const DecalKit& Decals() {
  if (!g_decals.square) {
    g_decals.zone = Tint(kZoneTint, "ZoneTint", 1.f);
    g_decals.kitchen = Tint(kKitchenTint, "KitchenTint", 2.f);
    g_decals.square = engine::Mesh::Plane(engine::Vector2(1));
  }
  return g_decals;
}
std::shared_ptr<engine::Material> ZoneTint() { return Decals().zone; }
std::shared_ptr<engine::Material> KitchenTint() { return Decals().kitchen; }

engine::GameObject* Decal(const char* name, engine::Transform* parent, std::shared_ptr<engine::Material> material) {
  auto* go = engine::GameObject::Create(name, parent);
  go->AddComponent<engine::MeshFilter>(Decals().square);
  go->AddComponent<engine::MeshRenderer>(std::vector{std::move(material)})->castShadows = false;
  return go;
}

// One target half: `side` +1 for z > 0, -1 for z < 0.
ShotZoneHighlighter* BuildTargetArea(const char* name, const char* zones, float side) {
  const float halfMiddle = side * kHalfLength / 2;
  auto* root = engine::GameObject::Create(name);
  root->transform()->set_position({0, -kAreaThickness / 2, halfMiddle});
  // The aim bounds: the whole half, kept at that size while the visible zone is refitted.
  AreaBox(root, {2 * kHalfWidth, kAreaThickness, kHalfLength});
  auto* highlighter = root->AddComponent<ShotZoneHighlighter>();
  highlighter->CourtZone = engine::Resources::Load<CourtZoneData>(zones);

  auto* court = engine::GameObject::Create("CourtArea", root->transform());
  court->transform()->set_position({0, -kAreaThickness / 2, halfMiddle});
  highlighter->courtCollider = AreaBox(court, {2 * kHalfWidth, kAreaThickness, kHalfLength});

  auto* kitchen = engine::GameObject::Create("KitchenArea", root->transform());
  kitchen->transform()->set_position({0, -kAreaThickness / 2, side * kKitchenDepth / 2});
  highlighter->dinkCollider = AreaBox(kitchen, {2 * kHalfWidth, kAreaThickness, kKitchenDepth});

  // Visuals: a unit square fitted to the zone in play and the kitchen marker, both hidden until
  // a zone is first put in play. Both are tints laid over the court.
  auto* zone = Decal("Zone", root->transform(), ZoneTint());
  zone->SetActive(false);
  highlighter->zoneTransform = zone->transform();
  auto* marker = Decal("KitchenMarker", root->transform(), KitchenTint());
  marker->SetActive(false);  // shown with the rally zone
  marker->transform()->set_position({0, kMarkerLift, side * kKitchenDepth / 2});
  marker->transform()->set_localScale({2 * kHalfWidth, kAreaThickness, kKitchenDepth});
  highlighter->dinkTransform = marker->transform();
  return highlighter;
}
}  // namespace

ShotZoneHighlighter* BuildPlayerTargetArea() { return BuildTargetArea("PlayerTargetArea", kPlayerTargetZones, 1.f); }
ShotZoneHighlighter* BuildOpponentTargetArea() { return BuildTargetArea("OpponentTargetArea", kOpponentTargetZones, -1.f); }

DinkingManager* BuildKitchenReferee() {
  auto* go = engine::GameObject::Create("KitchenReferee");
  auto* referee = go->AddComponent<DinkingManager>();
  referee->showGizmo = false;
  // Polygon order: the player's kitchen line is point 0 to 5, the opponent's point 2 to 3.
  const engine::Vector3 points[] = {{-kHalfWidth, 0, -kKitchenDepth}, {-kHalfWidth, 0, 0}, {-kHalfWidth, 0, kKitchenDepth},
                                    {kHalfWidth, 0, kKitchenDepth},   {kHalfWidth, 0, 0},  {kHalfWidth, 0, -kKitchenDepth}};
  int i = 0;
  for (const auto& p : points) {
    auto* point = engine::GameObject::Create("KitchenPoint" + std::to_string(i++), go->transform());
    point->transform()->set_position(p);
    referee->kitchenBoundary.emplace_back(point->transform());
  }
  engine::GameObject::Create("Kitchen")->AddComponent<KitchenArea>();
  return referee;
}

ColliderDetector* BuildHitZone(engine::Transform* mover, const engine::Vector3& centre, float radius) {
  auto* zone = engine::GameObject::Create("HitZone", mover);
  zone->set_layer(layers::HitZone);
  zone->transform()->set_localPosition(centre);
  auto* sphere = zone->AddComponent<engine::SphereCollider>();
  sphere->radius = radius;
  sphere->isTrigger = true;
  auto* detector = zone->AddComponent<ColliderDetector>();
  detector->tagsToDetect = {"Ball"};
  return detector;
}

}  // namespace content

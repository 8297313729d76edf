#include "content/Opponent.h"

#include <fmt/format.h>

#include "content/Content.h"
#include "content/Rally.h"
#include "content/art/ArtKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/JsonNumbers.h"
#include "engine/assets/Resources.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "players/AIHitt.h"
#include "players/AiAim.h"
#include "players/AiPlayer.h"
#include "players/NavMeshLocomotion.h"
#include "players/NavMeshService.h"
#include "rally/ColliderDetector.h"
#include "rally/StateMachine.h"

namespace content {

namespace {
using engine::Vector3;

// The walkable ground of the opponent's side.
constexpr float kNavMinX = -8.f, kNavMaxX = 8.f, kNavMinZ = 0.3f, kNavMaxZ = 10.f;

// The rally agent: the same values the serve leaves, so points served by either side behave alike.
constexpr float kAgentSpeed = 5.f;
constexpr float kAgentAcceleration = 8.f;
constexpr float kAgentStoppingDistance = 2.f;

// The shot choice: a random court target on 30% of the rally shots that can't be dinks, and a
// dink on 60% of those that can.
constexpr float kRandomProbability = 0.3f;
constexpr float kDinkProbability = 0.6f;

const Vector3 kHitZoneCentre{0.f, 1.f, 0.f};
constexpr float kStrikeShake = 0.015f;
constexpr float kStrikeShakeSeconds = 0.15f;

// The opponent's aim marker on the ground: a warm red disc, apart from the player's white and
// green marker.
constexpr float kDecalRadius = 0.35f;
constexpr float kDecalThickness = 0.01f;
constexpr float kDecalLift = 0.012f;
constexpr engine::Color kDecalColour = engine::Rgb(0xE4572E, 0.85f);
// The opponent's reach, which is its whole difficulty: it answers every ball that comes this
// close, so at 3 m it answered every ball the player can aim. At 2.4 m a ball placed wide of it
// or short in front of it gets past, while one played at it comes back.
constexpr float kHitZoneRadius = 2.4f;

constexpr float kCapsuleRadius = 0.3f;
constexpr float kCapsuleHeight = 1.8f;

engine::GameObject* BuildOpponent() {
  auto* root = engine::GameObject::Create("AiPlayer");
  auto* ai = root->AddComponent<AiPlayer>();
  auto* machine = root->AddComponent<StateMachine>();
  machine->playerType = PlayerType::AI;
  machine->Ai = ai;

  auto* hitterObject = engine::GameObject::Create("AiHitter", root->transform());
  hitterObject->set_layer(layers::Character);
  auto* hitter = hitterObject->AddComponent<AIHitt>();
  hitter->aiPlayer = ai;
  hitter->randomProbability = kRandomProbability;
  hitter->dinkPorbability = kDinkProbability;

  auto* animator = hitterObject->AddComponent<engine::Animator>();
  animator->set_applyRootMotion(false);
  if (auto controller = engine::Resources::Load<engine::AnimatorController>("Animators/OpponentController"))
    animator->set_runtimeAnimatorController(controller);
  else
    engine::Log::Error("The opponent's animator controller is missing; it will not animate.");

  auto* agent = hitterObject->AddComponent<engine::NavMeshAgent>();
  agent->speed = kAgentSpeed;
  agent->acceleration = kAgentAcceleration;
  agent->stoppingDistance = kAgentStoppingDistance;
  agent->autoBraking = true;
  agent->updateRotation = false;

  auto* capsule = hitterObject->AddComponent<engine::CapsuleCollider>();
  capsule->radius = kCapsuleRadius;
  capsule->height = kCapsuleHeight;
  capsule->center = Vector3(0.f, kCapsuleHeight / 2, 0.f);
  auto* body = hitterObject->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;

  // The hit zone: with the 0.3 s reaction and the 0.1 s swing lead, a ball at 7 m/s travels
  // 2.8 m from entering it to the strike, so the strike comes about level with the body.
  auto* detector = BuildHitZone(hitterObject->transform(), kHitZoneCentre, kHitZoneRadius);
  hitter->colliderDetector = detector;
  // The far side's strikes shake the camera less than the player's own.
  auto* jolt = hitterObject->AddComponent<engine::ImpulseSource>();
  jolt->amplitude = kStrikeShake;
  jolt->duration = kStrikeShakeSeconds;
  hitter->impulseSource = jolt;

  auto* service = hitterObject->AddComponent<NavMeshService>();
  service->stateName = BaseStateName::Service;
  auto* locomotion = hitterObject->AddComponent<NavMeshLocomotion>();
  locomotion->stateName = BaseStateName::Locomotion;
  machine->allStates = {service, locomotion};

  ai->statemachine = machine;
  ai->aiHit = hitter;
  ai->navMeshLocomotion = locomotion;
  ai->animator = animator;
  ai->agent = agent;
  // The player's hitter sends its aim to the rally state even before the state first runs (a
  // serve returned before the opponent's hand-over), so the state knows its agent from the start.
  locomotion->aiPlayer = ai;
  locomotion->agent = agent;
  locomotion->animator = animator;
  return root;
}

template <class T>
void Read(const engine::Json& json, const char* key, T& out) {
  if (!json.contains(key)) return;
  const engine::Json& v = json[key];
  bool ok = false;
  if constexpr (std::is_same_v<T, bool>) ok = v.is_boolean();
  else if constexpr (std::is_integral_v<T>) ok = v.is_number_integer();
  else ok = v.is_number();
  if (ok)
    out = v.get<T>();
  else
    engine::Log::Warning(fmt::format("AiAim data: \"{}\" has the wrong type; the default is kept.", key));
}
}  // namespace

engine::NavMeshSurface* BuildOpponentNavSurface(engine::Transform* parent) {
  auto* go = engine::GameObject::Create("OpponentNavSurface", parent);
  auto* surface = go->AddComponent<engine::NavMeshSurface>();
  surface->SetQuadBounds(kNavMinX, kNavMaxX, kNavMinZ, kNavMaxZ);
  return surface;
}

AiAim* BuildAiAim(engine::Transform* parent) {
  auto* go = engine::GameObject::Create("AiAim", parent);
  auto* aim = go->AddComponent<AiAim>();
  if (auto json = engine::Resources::ReadAssetJson(kAiAimAsset); json && json->is_object()) {
    engine::ReadBounded(*json, "radius", aim->radius, 0.f, AiAim::kMaxRadius, "AiAim data");
    engine::ReadBounded(*json, "numberOfPoints", aim->numberOfPoints, 0, AiAim::kMaxPoints, "AiAim data");
    engine::ReadBounded(*json, "startAngle", aim->startAngle, -3600.f, 3600.f, "AiAim data");
    Read(*json, "clockwise", aim->clockwise);
    Read(*json, "use3D", aim->use3D);
    engine::ReadBounded(*json, "targetIndex", aim->targetIndex, -AiAim::kMaxPoints, AiAim::kMaxPoints, "AiAim data");
    if (json->contains("planeNormal")) {
      const engine::Json& n = (*json)["planeNormal"];
      if (n.is_array() && n.size() == 3 && n[0].is_number() && n[1].is_number() && n[2].is_number())
        aim->planeNormal = Vector3(n[0].get<float>(), n[1].get<float>(), n[2].get<float>());
      else
        engine::Log::Warning("AiAim data: \"planeNormal\" is not three numbers; the default is kept.");
    }
  }
  // The editor's rules hold for data too: a bad count or radius can't break the ring.
  aim->OnValidate();
  // The ground decal: a thin disc just above the court, drawn as it is, under no light.
  auto* decal = art::MeshObject("Decal", go->transform(), engine::Mesh::Cylinder(kDecalRadius, kDecalThickness),
                                {art::Solid(kDecalColour, "AiAimDecal", engine::ShaderKind::Unlit)});
  decal->transform()->set_localPosition(Vector3(0.f, kDecalLift, 0.f));
  go->SetActive(false);
  return aim;
}

void RegisterOpponentTemplates() {
  engine::Resources::RegisterTemplate(kOpponentTemplate, BuildOpponent);
}

}  // namespace content

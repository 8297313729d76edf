#include <string>

#include "content/Content.h"
#include "content/Players.h"
#include "content/Rally.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/assets/Resources.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Color.h"
#include "engine/render/ParticleSystem.h"
#include "players/DinkState.h"
#include "players/IdleState.h"
#include "players/LocomotionState.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "players/PlayerInput.h"
#include "players/ServiceState.h"
#include "rally/ColliderDetector.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/StateMachine.h"

namespace content {

namespace {
// The body capsule of the moving character: its foot stands on the object's origin.
constexpr float kBodyRadius = 0.35f;
constexpr float kBodyHeight = 1.8f;
// The hit zone: a ball within reach of the paddle, a little in front of the body.
constexpr float kHitZoneRadius = 1.5f;
const engine::Vector3 kHitZoneCentre{0.f, 1.0f, 0.3f};
const engine::Vector3 kCameraTargetOffset{0.f, 1.2f, 0.f};
constexpr int kIdleAnimations = 3;
constexpr float kIdleChangeSeconds = 4.f;
// Felt more than seen: a few centimetres for a fifth of a second.
constexpr float kStrikeShake = 0.04f;
constexpr float kStrikeShakeSeconds = 0.2f;

engine::GameObject* BuildPlayer() {
  auto* root = engine::GameObject::Create("Player");
  auto* player = root->AddComponent<Player>();
  auto* machine = root->AddComponent<StateMachine>();
  machine->playerType = PlayerType::Player;
  machine->player = player;
  auto* input = root->AddComponent<PlayerInput>();
  input->playerId = 0;

  // The moving character: the hitter, the states, the animator and the body.
  auto* mover = engine::GameObject::Create("PlayerHitter", root->transform());
  mover->set_layer(layers::Character);
  auto* animator = mover->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(engine::Resources::Load<engine::AnimatorController>("Animators/PlayerController"));
  animator->set_applyRootMotion(true);
  animator->set_avatar(engine::Resources::Load<engine::Avatar>(kFigureAvatar));
  auto* capsule = mover->AddComponent<engine::CapsuleCollider>();
  capsule->radius = kBodyRadius;
  capsule->height = kBodyHeight;
  capsule->center = engine::Vector3(0.f, kBodyHeight / 2.f, 0.f);
  auto* body = mover->AddComponent<engine::Rigidbody>();
  body->set_freezeRotation(true);
  // The states set the running speed; the court must not brake it.
  body->friction = 0.f;

  auto* detector = BuildHitZone(mover->transform(), kHitZoneCentre, kHitZoneRadius);

  auto* hit = mover->AddComponent<PlayerHit>();
  hit->player = player;
  hit->colliderDetector = detector;
  // A short jolt of the match camera at each of the player's strikes.
  auto* jolt = mover->AddComponent<engine::ImpulseSource>();
  jolt->amplitude = kStrikeShake;
  jolt->duration = kStrikeShakeSeconds;
  hit->impulseSource = jolt;
  auto* service = mover->AddComponent<ServiceState>();
  auto* locomotion = mover->AddComponent<LocomotionState>();
  locomotion->leftBoundary = -kDinkSlideLimit;
  locomotion->rightBoundary = kDinkSlideLimit;
  auto* dink = mover->AddComponent<DinkState>();
  auto* idle = mover->AddComponent<IdleState>();
  idle->idleAnimationCount = kIdleAnimations;
  idle->idleChangeInterval = kIdleChangeSeconds;
  machine->allStates = {service, locomotion, dink, idle};

  // The arm's reach: the goal follows the hitter's IK target during a swing.
  auto* goal = engine::GameObject::Create("RightHandGoal", mover->transform());
  auto* follow = goal->AddComponent<engine::PositionConstraint>();
  follow->set_constraintActive(false);
  auto* reach = mover->AddComponent<engine::TwoBoneIKConstraint>();
  reach->target = goal->transform();

  auto* cameraTarget = engine::GameObject::Create("CameraTarget", mover->transform());
  cameraTarget->transform()->set_localPosition(kCameraTargetOffset);

  player->playerInput = input;
  player->statemachine = machine;
  player->hitting = hit;
  player->animator = animator;
  player->playerRigid = body;
  player->rightHandIK = reach;
  player->positionConst = follow;
  player->cameraTarget = cameraTarget->transform();
  player->playerAimPrefab = engine::Resources::Load<engine::Template>(kAimMarkerTemplate);
  player->particleEffect = engine::Resources::Load<engine::Template>(kHitEffectTemplate);
  return root;
}

// The hit effect: a quick spray of pale sparks where the paddle met the ball.
constexpr int kSparkCount = 18;
constexpr float kSparkLifetime = 0.35f;
constexpr float kSparkSpeed = 2.5f;
constexpr float kSparkSize = 0.05f;
constexpr float kSparkSpread = 70.f;

engine::GameObject* BuildHitEffect() {
  auto* go = engine::GameObject::Create("HitEffect");
  auto* sparks = go->AddComponent<engine::ParticleSystem>();
  sparks->burstCount = kSparkCount;
  sparks->lifetime = kSparkLifetime;
  sparks->startSpeed = kSparkSpeed;
  sparks->startSize = kSparkSize;
  sparks->spreadAngle = kSparkSpread;
  sparks->colors = {engine::Rgb(0xFFF6C8), engine::Rgb(0xFFFFFF), engine::Rgb(0xF2D25A)};
  return go;
}
}  // namespace

Player* SpawnPlayer(const engine::Vector3& spot, ShotZoneHighlighter* targetArea) {
  auto tmpl = engine::Resources::Load<engine::Template>(kPlayerTemplate);
  engine::GameObject* made = tmpl ? engine::Instantiate(*tmpl) : nullptr;
  Player* player = made ? made->GetComponent<Player>() : nullptr;
  if (!player) return nullptr;
  player->playerTargetArea = targetArea;
  if (PlayerHit* hitter = player->hitting.get())
    hitter->transform()->SetPositionAndRotation(spot, engine::math::LookRotation(spot.z < 0.f ? engine::math::Forward
                                                                                              : engine::math::Back));
  return player;
}

void RegisterPlayerTemplates() {
  engine::Resources::RegisterTemplate(kPlayerTemplate, BuildPlayer);
  engine::Resources::RegisterTemplate(kHitEffectTemplate, BuildHitEffect);
}

}  // namespace content

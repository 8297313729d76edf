/*
 * Gives the computer opponent its body, binds its animator to the chosen character and turns the
 * match's orders into states. Awake puts a body model under the hitter and then looks up the hand
 * and paddle markers. While the component is enabled, the player-instantiate event triggers the
 * avatar binding. Serve and receive orders each add a state to the state machine and set the
 * matching animator flag, while TakeAim passes the aim marker to the hitter and keeps the target
 * zone here.
 */
#include "players/AiPlayer.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "data/RuntimeVariables.h"
#include "players/AIHitt.h"
#include "players/AiAim.h"
#include "players/PlayerHand.h"
#include "players/PlayerPaddle.h"
#include "rally/GameActions.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/StateMachine.h"
#include "rally/TennisBall.h"

namespace {
constexpr float kStartForwardSpeed = 0.1f;

template <class Marker>
engine::Transform* FirstMarker(engine::GameObject* root) {
  Marker* marker = root->GetComponentInChildren<Marker>(true);
  return marker ? marker->transform() : nullptr;
}
}  // namespace

// With 4 characters, a selection of 7 logs an error and gives 0. An empty list or a missing asset
// also gives 0, without a log, so callers must still check 0 against the list before they index
// it.
int AiPlayer::CharacterIndex() const {
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  if (!runtime) return 0;
  const int index = runtime->aiSelectedNum;
  const size_t count = runtime->meshWithAvatar ? runtime->meshWithAvatar->playerAvatarAndMeshList.size() : 0;
  if (index < 0 || static_cast<size_t>(index) >= count) {
    if (count > 0) engine::Log::Error(fmt::format("AI character index {} is not a character; character 0 is used.", index));
    return 0;
  }
  return index;
}

void AiPlayer::Awake() { CreateBody(); }

void AiPlayer::CreateBody() {
  AIHitt* hitter = aiHit.get();
  if (!hitter) {
    engine::Log::Error("AiPlayer has no hitter; the opponent gets no body.");
  } else {
    std::shared_ptr<engine::Template> mesh;
    RuntimeVariables* runtime = RuntimeVariables::Instance();
    const int index = CharacterIndex();
    // Index 0 may come from an empty list, hence this second range check. When it fails, or
    // BodyMesh gives nothing, the fallback body is loaded instead.
    if (runtime && runtime->meshWithAvatar && static_cast<size_t>(index) < runtime->meshWithAvatar->playerAvatarAndMeshList.size())
      mesh = runtime->BodyMesh(index);
    if (!mesh) mesh = engine::Resources::Load<engine::Template>(kFallbackBody);
    if (mesh) {
      engine::GameObject* made = engine::Instantiate(mesh, hitter->transform());
      made->transform()->set_localPosition(engine::Vector3(0.f));
      made->transform()->set_localRotation(engine::math::Identity);
      made->transform()->SetAsFirstSibling();
      body = made;
    } else {
      engine::Log::Error("No body model for the AI; it plays without one.");
    }
  }
  // Looked up only after the body is in place, because the markers may sit inside it. This runs
  // even without a hitter, as markers can also be elsewhere below the opponent.
  aiPlayerHand = FirstMarker<PlayerHand>(gameObject());
  aiPlayerPaddlePosition = FirstMarker<PlayerPaddle>(gameObject());
  if (!aiPlayerHand) engine::Log::Error("AiPlayer has no PlayerHand marker; the ball cannot be held for its serve.");
}

void AiPlayer::OnEnable() {
  // An id of 0 means not registered, so a repeated enable adds no second listener.
  if (!instantiateListener_)
    instantiateListener_ = GameActions::OnPlayerInstantiate.AddFunction([this] { SetupAnimatorController(); }, this);
}

void AiPlayer::OnDisable() {
  GameActions::OnPlayerInstantiate.RemoveById(instantiateListener_);
  instantiateListener_ = 0;
}

void AiPlayer::SetupAnimatorController() {
  engine::Animator* a = animator.get();
  if (!a) {
    engine::Log::Error("AiPlayer has no animator to bind.");
    return;
  }
  // The controller must be read before it is cleared below, or there would be nothing to put back.
  controller = a->runtimeAnimatorController();
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  const int index = CharacterIndex();
  if (runtime && runtime->meshWithAvatar && static_cast<size_t>(index) < runtime->meshWithAvatar->playerAvatarAndMeshList.size())
    if (auto avatar = runtime->GetSelectedAvatar(index)) a->set_avatar(avatar);
  // Taking the controller off and putting it back, after the avatar is set, makes the animator
  // bind again with the new avatar.
  a->set_runtimeAnimatorController(nullptr);
  a->set_runtimeAnimatorController(controller);
}

void AiPlayer::SetAIService() {
  if (StateMachine* machine = statemachine.get())
    machine->AddState(BaseStateName::Service);
  else
    engine::Log::Error("AiPlayer has no state machine.");
  if (engine::Animator* a = animator.get()) a->SetBool("goingToServe", true);
}

void AiPlayer::SetAILocomotion() {
  if (StateMachine* machine = statemachine.get())
    machine->AddState(BaseStateName::Locomotion);
  else
    engine::Log::Error("AiPlayer has no state machine.");
  if (engine::Animator* a = animator.get()) {
    a->SetBool("goingToLocomotion", true);
    // Starts the blend slightly above standing still.
    a->SetFloat("ForwardSpeed", kStartForwardSpeed);
  }
}

engine::Transform* AiPlayer::BallHand() const { return aiPlayerHand.get(); }

void AiPlayer::SetCloneBall(TennisBall* ball) { cloneBall = ball; }

void AiPlayer::SetAiZone(engine::Collider* collider) { aiZone = collider; }

ShotZoneHighlighter* AiPlayer::CourtZones() const {
  engine::Collider* zone = aiZone.get();
  return zone ? zone->gameObject()->GetComponentInParent<ShotZoneHighlighter>() : nullptr;
}

HitterBase* AiPlayer::Hitter() const { return aiHit.get(); }

void AiPlayer::TakeAim(engine::Component* aimMarker, engine::Collider* targetZone) {
  // A marker that is null or not an AiAim leaves the hitter with a null aim. The zone is stored
  // even when there is no hitter.
  if (aiHit) aiHit->aiAim = dynamic_cast<AiAim*>(aimMarker);
  SetAiZone(targetZone);
}

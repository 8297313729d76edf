/*
 * Assembles the player's character and switches its states. Awake creates the aim marker and the
 * chosen body, then looks up the hand and paddle; the avatar follows later, when
 * OnPlayerInstantiate fires. Body and avatar both take their index from SavedCharacterIndex, so
 * mesh and skeleton belong to the same character. The remaining methods pass state changes to the
 * state machine and give the aiming code what it needs, with null or zero where a part is absent.
 */
#include "players/Player.h"

#include <fmt/format.h>

#include "data/GameDataAccessor.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "data/RuntimeVariables.h"
#include "players/PlayerHand.h"
#include "players/PlayerHit.h"
#include "players/LocomotionState.h"
#include "players/PlayerInput.h"
#include "players/PlayerPaddle.h"
#include "rally/AimMovement.h"
#include "rally/GameActions.h"
#include "rally/StateMachine.h"
#include "rally/TennisBall.h"

int Player::SavedCharacterIndex() {
  const int saved = GameDataAccessor::gameData ? GameDataAccessor::gameData->lastCharacterSelected : 0;
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  const MeshWithAvatar* characters = runtime ? runtime->meshWithAvatar.get() : nullptr;
  // Without the character list nothing can be checked; the look-ups then say so themselves.
  if (!characters) return saved;
  const int count = static_cast<int>(characters->playerAvatarAndMeshList.size());
  // Valid indices run from 0 to count - 1: with 5 characters a saved 4 is kept, while 5 or -1 is
  // logged and becomes 0.
  if (saved >= 0 && saved < count) return saved;
  engine::Log::Error(fmt::format("Saved character {} is not one of the {} characters; character 0 is used.", saved, count));
  return 0;
}

void Player::Awake() {
  CreateAimMarker();
  // The body is attached before the searches below, so that hand and paddle markers it carries can
  // be found.
  CreateBody();
  EnableCharacter(true);
  if (auto* hand = GetComponentInChildren<PlayerHand>(true)) playerBallHand = hand->transform();
  if (auto* paddle = GetComponentInChildren<PlayerPaddle>(true)) playerPaddlePosition = paddle->transform();
  if (!playerBallHand) engine::Log::Error("Player has no PlayerHand marker; the ball cannot be held for a serve.");
}

void Player::CreateAimMarker() {
  if (!playerAimPrefab) {
    engine::Log::Error("Player has no aim marker template; shots have no target.");
    return;
  }
  // The marker becomes a sibling of the player, not a child, so it does not move along when the
  // player runs.
  engine::GameObject* marker = engine::Instantiate(*playerAimPrefab, transform()->parent());
  aim = marker ? marker->GetComponentInChildren<AimMovement>(true) : nullptr;
  if (!aim) {
    engine::Log::Error("The aim marker template has no AimMovement.");
    return;
  }
  // The marker exists only from this moment, so its state has to be added to the machine's list
  // here; SetPlayerState asks for the Aim state later.
  if (StateMachine* machine = statemachine.get()) machine->allStates.emplace_back(aim.get());
}

void Player::CreateBody() {
  PlayerHit* hitter = hitting.get();
  RuntimeVariables* runtime = RuntimeVariables::Instance();
  if (!hitter || !runtime) {
    engine::Log::Error("Player cannot build its body: no hitter object or no run-time state.");
    return;
  }
  std::shared_ptr<engine::Template> model = runtime->BodyMesh(SavedCharacterIndex());
  if (!model) return;
  engine::GameObject* made = engine::Instantiate(*model);
  if (!made) return;
  // The model is created on its own and then hung under the hitter, so EnableCharacter shows or
  // hides it together with the hitter's object.
  made->transform()->SetParent(hitter->transform(), true);
  made->transform()->SetAsFirstSibling();
  body = made;
}

void Player::OnEnable() {
  // A lambda cannot be compared with another one, so the returned id is kept as the only handle
  // for removing it in OnDisable.
  instantiateListener_ = GameActions::OnPlayerInstantiate.AddFunction([this] { SetupAnimatorController(); }, this);
}

void Player::OnDisable() {
  GameActions::OnPlayerInstantiate.RemoveById(instantiateListener_);
  instantiateListener_ = 0;
}

// Only the hitter's object follows the argument. The position constraint is switched off and the
// arm's bones are assigned in either case.
void Player::EnableCharacter(bool enable) {
  if (engine::PositionConstraint* constraint = positionConst.get()) constraint->set_constraintActive(false);
  engine::Animator* anim = animator.get();
  if (engine::TwoBoneIKConstraint* ik = rightHandIK.get(); ik && anim) {
    // The chain runs from hand through forearm to upper arm. The bones come from the animator's
    // current skeleton, so without an animator the constraint is left unchanged.
    ik->tip = anim->GetBoneTransform(engine::HumanBodyBones::RightHand);
    ik->mid = anim->GetBoneTransform(engine::HumanBodyBones::RightLowerArm);
    ik->root = anim->GetBoneTransform(engine::HumanBodyBones::RightUpperArm);
  }
  if (PlayerHit* hitter = hitting.get()) hitter->gameObject()->SetActive(enable);
}

void Player::SetupAnimatorController() {
  engine::Animator* anim = animator.get();
  if (!anim) return;
  // Must be read before the animator is cleared below, as this copy is what gets assigned again.
  // The avatar is set before that, so the new binding already uses it.
  controller = anim->runtimeAnimatorController();
  if (RuntimeVariables* runtime = RuntimeVariables::Instance())
    if (auto avatar = runtime->GetSelectedAvatar(SavedCharacterIndex())) anim->set_avatar(avatar);
  // Clearing and assigning again makes the animator bind to the new skeleton.
  anim->set_runtimeAnimatorController(nullptr);
  anim->set_runtimeAnimatorController(controller);
}

void Player::InstantiateEffect(const engine::Vector3& position) {
  if (!particleEffect) return;
  engine::GameObject* effect = engine::Instantiate(*particleEffect, position, engine::math::Identity);
  if (!effect) return;
  effect->transform()->SetParent(transform(), true);
  // Set after the parenting: keeping the world pose recomputes the local scale, which would
  // overwrite an earlier value.
  effect->transform()->set_localScale(engine::Vector3(kEffectScale));
  engine::Destroy(effect, kEffectLifetime);
}

void Player::SetServiceState() { SetPlayerState(BaseStateName::Service); }

void Player::SetLocomotionState() { SetPlayerState(BaseStateName::Locomotion); }

void Player::SetPlayerState(BaseStateName stateName) {
  StateMachine* machine = statemachine.get();
  if (!machine) {
    engine::Log::Error("Player has no state machine.");
    return;
  }
  machine->AddState(stateName);
  // Aiming runs alongside both the service and the locomotion state, so it is requested with each
  // change.
  machine->AddState(BaseStateName::Aim);
}

engine::Vector2 Player::AimStick() const {
  PlayerInput* input = playerInput.get();
  // Without an input component the stick reads as centred.
  return input ? input->m_Movement : engine::Vector2(0.f);
}

TennisBall* Player::AimBall() const { return cloneBall.get(); }

ShotZoneHighlighter* Player::AimTargetArea() const { return playerTargetArea.get(); }

engine::Transform* Player::BallHand() const { return playerBallHand.get(); }

void Player::SetCloneBall(TennisBall* ball) { cloneBall = ball; }

void Player::Stop() {
  if (!statemachine) return;
  // The locomotion values are reset first, then the active states are dropped, and input is
  // switched off last. Nothing in this method can be resumed; a new state has to be set to play
  // on.
  if (auto* locomotion = statemachine->GetStateComponent<LocomotionState>()) locomotion->ResetAllValues();
  statemachine->ClearActiveState();
  if (playerInput) playerInput->DisableInput();
}

HitterBase* Player::Hitter() const { return hitting.get(); }

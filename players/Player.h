#pragma once
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "rally/AimingCharacter.h"
#include "rally/BallCarrier.h"
#include "rally/BaseState.h"
#include "rally/MatchCharacter.h"

class AimMovement;
class PlayerHit;
class PlayerInput;
class ShotZoneHighlighter;
class StateMachine;
class TennisBall;
namespace engine {
class Animator;
class AnimatorController;
class PositionConstraint;
class Rigidbody;
class TwoBoneIKConstraint;
}  // namespace engine

// The root of the human player's character: holds what every part of the player uses, builds
// the saved character's body, rebinds the animator to its avatar and starts serve or rally play.
class Player : public engine::Behaviour, public AimingCharacter, public BallCarrier, public MatchCharacter {
 public:
  Player() = default;

  engine::Ref<StateMachine> statemachine;
  engine::Ref<PlayerInput> playerInput;
  // The aim marker made from playerAimPrefab at creation.
  engine::Ref<AimMovement> aim;
  // The hitter; its object is the moving character.
  engine::Ref<PlayerHit> hitting;
  // The point's ball.
  engine::Ref<TennisBall> cloneBall;
  // The zone on the opponent's half that bounds the aim marker.
  engine::Ref<ShotZoneHighlighter> playerTargetArea;
  // The right arm's reach; its weight is ramped by the hitter.
  engine::Ref<engine::TwoBoneIKConstraint> rightHandIK;
  // Puts the arm's reach goal on the hitter's IK target during a swing; off until then.
  engine::Ref<engine::PositionConstraint> positionConst;
  std::shared_ptr<engine::Template> playerAimPrefab;
  // The short effect shown where the ball was struck.
  std::shared_ptr<engine::Template> particleEffect;
  engine::Ref<engine::Animator> animator;
  // Found at creation: the first PlayerHand and PlayerPaddle markers among the children.
  engine::Ref<engine::Transform> playerBallHand;
  engine::Ref<engine::Transform> playerPaddlePosition;
  // What the Lucky Shot camera group follows.
  engine::Ref<engine::Transform> cameraTarget;
  // The moving character's body, driven by the rally state.
  engine::Ref<engine::Rigidbody> playerRigid;
  // The saved character's body model, made at creation.
  engine::Ref<engine::GameObject> body;
  // The controller held while the avatar is swapped.
  std::shared_ptr<engine::AnimatorController> controller;

  // Arm reach off and pointed at the skeleton's right arm; the hitter's object on or off.
  void EnableCharacter(bool enable);
  // Plays the animator's controller on the saved character's avatar.
  void SetupAnimatorController();
  // The hit effect at a point, at half scale under this object, gone 2 s later.
  void InstantiateEffect(const engine::Vector3& position);
  // Serve: the Service state, then Aim.
  void SetServiceState();
  // Rally: the Locomotion state, then Aim.
  void SetLocomotionState();
  void SetPlayerState(BaseStateName stateName);

  // The saved character, or 0 (with an error) when the save names one the game does not have.
  static int SavedCharacterIndex();

  // The conductor's orders: serve and receive are the two states above; Stop ends the rally
  // state's motion, clears the states and takes the input away.
  void Serve() override { SetServiceState(); }
  void Receive() override { SetLocomotionState(); }
  void Stop() override;
  HitterBase* Hitter() const override;

  engine::Vector2 AimStick() const override;
  TennisBall* AimBall() const override;
  ShotZoneHighlighter* AimTargetArea() const override;
  engine::Transform* BallHand() const override;
  void SetCloneBall(TennisBall* ball) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static constexpr float kEffectScale = 0.5f;
  static constexpr float kEffectLifetime = 2.f;

 private:
  void CreateAimMarker();
  void CreateBody();
  int instantiateListener_ = 0;
};

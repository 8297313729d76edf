#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "rally/BallCarrier.h"
#include "rally/MatchCharacter.h"

class AIHitt;
class NavMeshLocomotion;
class ShotZoneHighlighter;
class StateMachine;
class TennisBall;
namespace engine {
class Animator;
class AnimatorController;
class Collider;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine

// The computer opponent's root: the references its hitter and its serve and rally states share,
// its body, and the two entry points through which a point starts.
class AiPlayer : public engine::Behaviour, public BallCarrier, public MatchCharacter {
 public:
  AiPlayer() = default;

  // Pool: a NavMeshService named Service and a NavMeshLocomotion named Locomotion.
  engine::Ref<StateMachine> statemachine;
  // The point's ball, given when the ball is made.
  engine::Ref<TennisBall> cloneBall;
  // The hitter; its object is placed on the serve spot, carries the body and moves with the agent.
  engine::Ref<AIHitt> aiHit;
  engine::Ref<NavMeshLocomotion> navMeshLocomotion;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::NavMeshAgent> agent;
  // The first PlayerHand and PlayerPaddle markers below the opponent, its body included.
  engine::Ref<engine::Transform> aiPlayerHand;
  engine::Ref<engine::Transform> aiPlayerPaddlePosition;
  // Where the opponent plays when no player can be found: the player's half.
  engine::Ref<engine::Collider> aiZone;
  engine::Ref<engine::GameObject> body;
  // Kept for the avatar rebind.
  std::shared_ptr<engine::AnimatorController> controller;

  // Binds the animator to the avatar of the opponent's character.
  void SetupAnimatorController();
  void SetAiZone(engine::Collider* collider);
  // The opponent serves this point.
  void SetAIService();
  // The player serves this point.
  void SetAILocomotion();

  // The zone mesh on the player's half (the match's aiCourtMesh): the one that carries aiZone.
  ShotZoneHighlighter* CourtZones() const;

  engine::Transform* BallHand() const override;
  void SetCloneBall(TennisBall* ball) override;

  // The conductor's orders: serve and receive start the serve or the rally state; the opponent
  // plays on when the rally ends, so Stop asks nothing of it. It aims with the scene's marker
  // (given to its hitter) into the zone given here.
  void Serve() override { SetAIService(); }
  void Receive() override { SetAILocomotion(); }
  void Stop() override {}
  HitterBase* Hitter() const override;
  void TakeAim(engine::Component* aimMarker, engine::Collider* targetZone) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Character 0's body, used when there is no character asset to ask (a lab scene, a test).
  static constexpr const char* kFallbackBody = "Characters/Character_0";

 private:
  void CreateBody();
  // The character index of the opponent, checked against the character asset.
  int CharacterIndex() const;
  int instantiateListener_ = 0;
};

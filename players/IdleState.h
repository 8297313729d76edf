#pragma once
#include "engine/core/Object.h"
#include "rally/BaseState.h"

class Player;

// A spare idle state of the player's template, which nothing activates: while active it picks
// a new random idle animation every idleChangeInterval seconds.
class IdleState : public BaseState {
 public:
  IdleState() = default;

  engine::Ref<Player> playerObject;
  engine::Ref<engine::Transform> playerTransform;
  // How many idle animations there are to pick from.
  int idleAnimationCount = 3;
  float idleChangeInterval = 4.f;
  float idleTimer = 0.f;

  void Init(engine::Component* newOwner) override;
  void Execute() override;
  // Sets "randomIdle" to a random index below idleAnimationCount, or 0 when there is none.
  void PlayRandomIdle();
};

/*
 * Adds each fixed step to a timer and, once the interval is reached, writes a random index to the
 * animator's "randomIdle" parameter and starts the timer again from zero. The animator is looked
 * up through the player at each pick, and without one the pick is skipped.
 */
#include "players/IdleState.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "players/Player.h"

void IdleState::Init(engine::Component* newOwner) {
  if (!newOwner) {
    engine::Log::Error("Player is null in IdleState Init!");
    return;
  }
  BaseState::Init(newOwner);
  // An owner that is not a Player leaves both references as they were.
  if (auto* player = dynamic_cast<Player*>(newOwner)) {
    playerObject = player;
    playerTransform = player->transform();
  }
}

void IdleState::Execute() {
  idleTimer += engine::Time::fixedDeltaTime();
  if (idleTimer < idleChangeInterval) return;
  PlayRandomIdle();
  idleTimer = 0.f;
}

void IdleState::PlayRandomIdle() {
  Player* player = playerObject.get();
  engine::Animator* animator = player ? player->animator.get() : nullptr;
  if (!animator) return;
  // Random::Range(0, n) for n > 0 is an index below n; an empty range would be undefined.
  const int index = idleAnimationCount > 0 ? engine::Random::Range(0, idleAnimationCount) : 0;
  animator->SetInteger("randomIdle", index);
}

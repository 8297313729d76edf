#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "rally/HitterBase.h"

class AiAim;
class AiPlayer;

// The computer opponent's hitter: reacts to a ball in its zone, picks a shot type and a target,
// tells the player's side where the ball will land, and shows its aim marker after each shot.
class AIHitt : public HitterBase {
 public:
  AIHitt() = default;

  // The scene's aim marker, given by the match; may be absent.
  engine::Ref<AiAim> aiAim;
  engine::Ref<AiPlayer> aiPlayer;
  // Seconds between seeing the ball and deciding the shot.
  float reactionTime = 0.3f;
  // How far beyond the player the strategic target lies.
  float aimOffsetToPlayer = 0.8f;
  // A draw below it gives a random court target instead of the strategic one.
  float randomProbability = 0.f;
  // A draw at or below it gives a dink target while a dinking exchange is possible.
  float dinkPorbability = 0.f;
  // Until the point's serve has landed the hitter leaves the ball alone.
  bool isServiceState = true;
  engine::Vector3 cachedTargetPosition{0};
  bool hasCalculatedTarget = false;
};

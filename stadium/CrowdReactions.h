#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// What one spectator's animator is told: the trigger "Reaction" and the float "typeReaction".
struct SpectatorAnimator {
  float typeReaction = 100;
  int reactionTriggers = 0;
  // Game time of the last trigger: the drawing plays the reaction from there.
  float triggeredAt = 0;
};

// One spectator's reaction: every few seconds a random reaction (100 to 105) that its animator
// blends towards, while its seat pose stays pinned.
struct AudienceReaction {
  float lerpSpeed = 2;
  float currentReactionValue = 100;
  float targetReactionValue = 100;
  engine::Vector3 fixedPosition{0};
  engine::Quaternion fixedRotation{1, 0, 0, 0};
  // Drawn once at the first frame, uniformly from 2 to 5 s; each spectator has its own.
  float interval = 0;
  float nextReactionAt = 0;
  bool started = false;
  // Blend routines still running (a new reaction starts one without stopping the others).
  int blends = 0;
  bool hasAnimator = true;
  SpectatorAnimator animator;

  // A new random reaction: the trigger, then a blend routine whose first step runs at once.
  void SortingMethod(float dt, float now);
  // One step of each running blend routine.
  void StepBlends(float dt);

 private:
  // One step of one routine; false once it ended.
  bool LerpReactionValue(float dt);
};

// The whole crowd of one stand section in one component: one update steps every spectator, so
// hundreds of them cost one call a frame, not one each. How they look is for the drawing side
// (CrowdFigures) to decide from each spectator's animator values.
class CrowdReactions : public engine::Behaviour {
 public:
  CrowdReactions() = default;
  std::vector<AudienceReaction> spectators;

  // Seats a spectator (world pose); it starts reacting at the next frame.
  void AddSpectator(const engine::Vector3& position, const engine::Quaternion& rotation);
  void Update() override;
};

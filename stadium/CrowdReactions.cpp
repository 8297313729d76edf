#include "stadium/CrowdReactions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

void AudienceReaction::SortingMethod(float dt, float now) {
  if (!hasAnimator) return;
  targetReactionValue = static_cast<float>(engine::Random::Range(100, 106));
  ++animator.reactionTriggers;
  animator.triggeredAt = now;
  ++blends;
  if (!LerpReactionValue(dt)) --blends;
}

bool AudienceReaction::LerpReactionValue(float dt) {
  if (std::fabs(currentReactionValue - targetReactionValue) > 0.1f) {
    currentReactionValue += (targetReactionValue - currentReactionValue) * std::clamp(lerpSpeed * dt, 0.f, 1.f);
    animator.typeReaction = currentReactionValue;
    return true;
  }
  currentReactionValue = targetReactionValue;
  animator.typeReaction = currentReactionValue;
  return false;
}

void AudienceReaction::StepBlends(float dt) {
  // Every running routine takes its step, in turn; once one snaps to the target, the others see
  // no gap left and end too.
  const int running = blends;
  for (int i = 0; i < running; ++i)
    if (!LerpReactionValue(dt)) --blends;
}

void CrowdReactions::AddSpectator(const engine::Vector3& position, const engine::Quaternion& rotation) {
  AudienceReaction r;
  r.fixedPosition = position;
  r.fixedRotation = rotation;
  spectators.push_back(r);
}

void CrowdReactions::Update() {
  const float dt = engine::Time::deltaTime();
  const float now = engine::Time::time();
  for (AudienceReaction& s : spectators) {
    // Routines started in earlier frames take this frame's step first.
    if (s.blends > 0) s.StepBlends(dt);
    if (!s.started) {
      s.started = true;
      s.interval = engine::Random::Range(2.f, 5.f);
      s.nextReactionAt = now;  // the first reaction at once
    }
    // A repeating call on game time: none while paused, and no burst of catching up.
    if (now >= s.nextReactionAt) {
      s.SortingMethod(dt, now);
      s.nextReactionAt += s.interval;
      if (s.nextReactionAt <= now) s.nextReactionAt = now + s.interval;
    }
  }
}

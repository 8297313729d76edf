/*
 * Loops an eased swell on the target, or on its own transform without one. Enabling and disabling
 * both kill the running tweens and restore scale 1, so pulses never stack and the row is not left
 * swollen.
 */
#include "modes/ChampionPulse.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void ChampionPulse::OnEnable() {
  engine::Transform* t = target ? target.get() : transform();
  engine::Tweens::KillTweensOf(t);
  t->set_localScale(engine::Vector3(1.f));
  engine::Sequence pulse = engine::Tweens::NewSequence(t);
  pulse.Append(engine::Tweens::ScaleLocal(t, scale, halfPeriod).SetEase(engine::Ease::InOutSine));
  pulse.Append(engine::Tweens::ScaleLocal(t, 1.f, halfPeriod).SetEase(engine::Ease::InOutSine));
  // Loops without end. Each round takes two half periods, 0.9 s by default, and ends at scale 1,
  // where the next begins, so there is no jump.
  pulse.SetLoops(-1);
}

void ChampionPulse::OnDisable() {
  engine::Transform* t = target ? target.get() : transform();
  engine::Tweens::KillTweensOf(t);
  t->set_localScale(engine::Vector3(1.f));
}

/*
 * Sends each sound to its hook if one is set, otherwise to the sound service, and otherwise to a
 * warning; a run reset drops the hooks and lets the warnings appear again.
 */
#include "rally/RallySounds.h"

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"

std::function<void()> RallySounds::ballBounceHook;
std::function<void()> RallySounds::racketHitHook;

namespace {
bool g_ballWarned = false;
bool g_racketWarned = false;
const bool g_reset = engine::Run::OnReset([] {
  RallySounds::ballBounceHook = nullptr;
  RallySounds::racketHitHook = nullptr;
  g_ballWarned = g_racketWarned = false;
});
}  // namespace

void RallySounds::PlayBallBounce() {
  (void)g_reset;
  if (ballBounceHook) {
    ballBounceHook();
  } else if (SoundManager* sound = SoundManager::Instance()) {
    sound->PlaySFXBall();
  } else if (!g_ballWarned) {
    // Set so that repeated bounces don't fill the log. The racket has its own flag, so one sound's
    // warning does not silence the other's.
    g_ballWarned = true;
    engine::Log::Warning("No sound service: the ball's bounce sound is skipped.");
  }
}

void RallySounds::PlayRacketHit() {
  if (racketHitHook) {
    racketHitHook();
  } else if (SoundManager* sound = SoundManager::Instance()) {
    sound->PlayRacketHit();
  } else if (!g_racketWarned) {
    g_racketWarned = true;
    engine::Log::Warning("No sound service: the racket sound is skipped.");
  }
}

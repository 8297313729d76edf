/*
 * Keeps the list of top-level tweens and advances each unfinished one once per pass. Kills only
 * mark cores as finished; the end of the pass removes them. Callbacks can therefore add or kill
 * tweens without disturbing the running loop. Tweens detached into a sequence are no longer found
 * by the searches here.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

namespace {
// Compares shared life records, not addresses. A null target matches nothing, not even untied
// tweens.
bool TiedTo(const detail::TweenCore& c, const Object* target) {
  return target && c.targetLife && c.targetLife == target->life();
}
}  // namespace

void TweenSystem::AfterRoutines() {
  // A snapshot: tweens made by callbacks of this pass wait for the next frame.
  const auto snapshot = active_;
  for (const auto& c : snapshot) {
    // A callback earlier in this pass may have killed it.
    if (c->finished()) continue;
    // Checked before advancing, because a tween's getter and setter may hold a plain pointer to
    // the target.
    if (!c->TargetsAlive()) {
      detail::KillCore(*c);
      continue;
    }
    const double dt = c->update == TweenUpdate::Realtime ? Time::unscaledDeltaTime() : Time::deltaTime();
    detail::AdvanceTween(*c, dt);
  }
  active_.erase(std::remove_if(active_.begin(), active_.end(), [](const auto& c) { return c->finished(); }),
                active_.end());
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> core) {
  if (core) active_.push_back(std::move(core));
}

bool TweenSystem::Detach(const detail::TweenCore* core) {
  auto it = std::find_if(active_.begin(), active_.end(), [core](const auto& c) { return c.get() == core; });
  if (it == active_.end()) return false;
  active_.erase(it);
  return true;
}

// Counts only tweens still running, so a second call with the same id returns 0 unless new ones
// were added.
int TweenSystem::Kill(const std::string& id) {
  int n = 0;
  for (const auto& c : active_)
    if (!c->finished() && c->id == id) {
      detail::KillCore(*c);
      ++n;
    }
  return n;
}

int TweenSystem::KillTweensOf(const Object* target) {
  int n = 0;
  for (const auto& c : active_)
    if (!c->finished() && TiedTo(*c, target)) {
      detail::KillCore(*c);
      ++n;
    }
  return n;
}

int TweenSystem::KillAll() {
  int n = 0;
  for (const auto& c : active_)
    if (!c->finished()) {
      detail::KillCore(*c);
      ++n;
    }
  return n;
}

// Finished tweens can remain listed until the next pass ends, so the list's size would be too
// high.
int TweenSystem::activeCount() const {
  return static_cast<int>(std::count_if(active_.begin(), active_.end(), [](const auto& c) { return !c->finished(); }));
}

bool TweenSystem::IsTweening(const Object* target) const {
  return std::any_of(active_.begin(), active_.end(),
                     [target](const auto& c) { return !c->finished() && TiedTo(*c, target); });
}

}  // namespace engine

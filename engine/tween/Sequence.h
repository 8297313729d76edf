#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens, pauses and callbacks played one after another on one timeline. Entries are added
// before the sequence first plays; with SetLoops(-1) every loop restarts from the first entry
// and runs every callback and completion again. An entry's start value is read when the entry
// first plays and kept for later loops. The sequence dies with the target of any entry.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  // Takes a tween made this frame (not yet played, not in another sequence) into the timeline;
  // its delay counts as a pause before it. Its own loops and clock are the sequence's.
  Sequence& Append(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
};

}  // namespace engine

/*
 * Builds a sequence's timeline by adding entries to its shared core. Each append first asks
 * whether the core still takes entries, then lays the whole timeline out again, so start times and
 * total length stay current. Refused appends change nothing and still return the handle for
 * chaining.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
// An empty or finished sequence refuses silently; one that has begun also logs a warning.
bool Open(const std::shared_ptr<detail::TweenCore>& seq) {
  if (!seq || seq->finished()) return false;
  if (seq->begun) {
    Log::Warning("A sequence takes new entries only before it first plays");
    return false;
  }
  return true;
}

void Push(detail::TweenCore& seq, detail::SequenceItem item) {
  seq.items.push_back(std::move(item));
  seq.LayOut();
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  if (!Open(core_)) return *this;
  const auto& t = tween.core();
  if (!t || t->finished()) return *this;
  if (t->isSequence || t->begun || t->inSequence || t.get() == core_.get()) {
    Log::Warning("Only a new tween that is in no other sequence can join a sequence");
    return *this;
  }
  // Off the frame list first: otherwise the tween system and the sequence would both advance it.
  Run::Get<TweenSystem>().Detach(t.get());
  t->inSequence = true;
  detail::SequenceItem item;
  item.kind = detail::SequenceItem::Kind::Tween;
  item.tween = t;
  Push(*core_, std::move(item));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!Open(core_)) return *this;
  detail::SequenceItem item;
  item.kind = detail::SequenceItem::Kind::Interval;
  // Negative or NaN seconds become a pause of zero length.
  item.span = seconds > 0 ? seconds : 0;
  Push(*core_, std::move(item));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (!Open(core_)) return *this;
  detail::SequenceItem item;
  item.kind = detail::SequenceItem::Kind::Callback;
  item.callback = std::move(fn);
  Push(*core_, std::move(item));
  return *this;
}

}  // namespace engine

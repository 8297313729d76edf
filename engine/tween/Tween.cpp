/*
 * Advances tweens and sequences along their own clock and implements the handle that configures
 * them. A step first uses up the delay, then adds the remaining time to the position, from which
 * values, callbacks and loops are worked out. Handles and the tween system share one core, so a
 * setter or kill from a callback takes effect within the same step. For that reason the finished
 * state is checked again after calls into game code.
 */
#include "engine/tween/Tween.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace detail {

namespace {
// Game callbacks run inside the frame: an escaping exception is logged, never passed on.
void Call(const std::function<void()>& fn) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("Exception in a tween callback: {}", e.what()));
  } catch (...) {
    Log::Exception("Exception in a tween callback");
  }
}

void Render(TweenCore& t, float eased) {
  if (t.apply) Call([&] { t.apply(eased); });
}

// The flag is set before the getter runs, so a getter that throws is not asked again, and later
// loops keep the first start value.
void Capture(TweenCore& t) {
  if (t.captured) return;
  t.captured = true;
  Call(t.capture);
}

// Time past the end carries into the next loop. With duration 1, three loops and position 2.5, two
// ends are written and the third loop renders at 0.5.
void AdvanceValue(TweenCore& c) {
  for (;;) {
    Capture(c);
    if (c.finished()) return;
    const double length = c.duration;
    if (c.position < length) {
      Render(c, ApplyEase(c.ease, static_cast<float>(c.position / length)));
      return;
    }
    Call(c.applyEnd);
    if (c.finished()) return;
    ++c.loopsDone;
    if (c.loops < 0 || c.loopsDone < c.loops) {
      // Taking off a zero length would leave the position unchanged, and this loop would never
      // exit.
      if (length <= 0) return;  // an empty endless loop ends once per frame
      c.position -= length;
      continue;
    }
    // Set before the callback, so the tween already reads as complete inside it and a Kill from
    // there has no effect.
    c.complete = true;
    Call(c.onComplete);
    return;
  }
}

// Entries are visited in timeline order and finished ones skipped, so one long step can finish
// several. The walk stops at the first entry that has not reached its end.
void AdvanceSequence(TweenCore& c) {
  const double total = c.TimelineLength();
  for (;;) {
    for (auto& it : c.items) {
      if (it.done) continue;
      if (c.position < it.start) break;
      const double end = it.start + it.span;
      bool reached = c.position >= end;
      switch (it.kind) {
        case SequenceItem::Kind::Callback:
          reached = true;
          it.done = true;
          Call(it.callback);
          break;
        case SequenceItem::Kind::Interval:
          it.done = reached;
          break;
        case SequenceItem::Kind::Tween: {
          TweenCore& t = *it.tween;
          // A killed entry still occupies its span, so the entries after it keep their start
          // times.
          if (t.killed) {
            it.done = reached;
            break;
          }
          // Seconds into the tween itself: for start 2, delay 0.5 and position 3 this is 0.5.
          // Below zero the entry is still in its delay.
          const double local = c.position - it.start - t.delay;
          if (local < 0 && !reached) break;
          Capture(t);
          if (c.finished()) return;
          if (!reached) {
            Render(t, ApplyEase(t.ease, static_cast<float>(local / t.duration)));
            break;
          }
          Call(t.applyEnd);
          it.done = true;
          // Writing the end value may have killed the whole sequence; the entry's completion must
          // then stay silent.
          if (!c.finished()) Call(t.onComplete);
          break;
        }
      }
      if (c.finished()) return;
      if (!reached) break;
    }
    if (c.position < total) return;
    ++c.loopsDone;
    // Only the done marks are reset. The captured flags stay, so each tween replays from its first
    // start value.
    for (auto& it : c.items) it.done = false;
    if (c.loops < 0 || c.loopsDone < c.loops) {
      if (total <= 0) return;  // an empty endless loop ends once per frame
      c.position -= total;
      continue;
    }
    c.complete = true;
    Call(c.onComplete);
    return;
  }
}
}  // namespace

// A core tied to no object counts as alive. For a sequence, one lost entry target is enough to
// return false.
bool TweenCore::TargetsAlive() const {
  if (targetLife && !targetLife->object) return false;
  for (const auto& it : items)
    if (it.tween && it.tween->targetLife && !it.tween->targetLife->object) return false;
  return true;
}

double TweenCore::TimelineLength() const {
  if (items.empty()) return 0;
  return items.back().start + items.back().span;
}

// A tween with delay 0.5 and duration 1 followed by a pause of 2 gives starts 0 and 1.5, and a
// total of 3.5.
void TweenCore::LayOut() {
  double at = 0;
  for (auto& it : items) {
    it.start = at;
    if (it.kind == SequenceItem::Kind::Tween)
      it.span = static_cast<double>(it.tween->delay) + (it.tween->duration > 0 ? it.tween->duration : 0);
    at += it.span;
  }
}

void AdvanceTween(TweenCore& c, double dt) {
  if (c.finished()) return;
  // A negative or NaN step counts as no time, so the position cannot run backwards.
  if (!(dt >= 0)) dt = 0;
  if (!c.begun) {
    c.begun = true;
    if (c.isSequence) c.LayOut();  // entries may have been given a delay after they joined
    c.delayLeft = c.delay > 0 ? c.delay : 0;
  }
  if (c.delayLeft > 0) {
    c.delayLeft -= dt;
    if (c.delayLeft > 0) return;
    // The overshoot goes to playback: a delay of 0.3 met by a step of 0.5 leaves 0.2 to play.
    dt = -c.delayLeft;
    c.delayLeft = 0;
  }
  c.position += dt;
  if (c.isSequence)
    AdvanceSequence(c);
  else
    AdvanceValue(c);
}

// Finished cores are left alone, so a completed tween does not turn into a killed one. Entry
// tweens are killed along with their sequence.
void KillCore(TweenCore& c) {
  if (c.finished()) return;
  c.killed = true;
  for (auto& it : c.items)
    if (it.tween) KillCore(*it.tween);
}

}  // namespace detail

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (core_ && !core_->begun) core_->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetUpdate(TweenUpdate update) {
  if (core_) core_->update = update;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (core_) core_->id = std::move(id);
  return *this;
}

Tween& Tween::SetLoops(int loops) {
  // Zero becomes one play, and any negative count becomes -1, the endless mark.
  if (core_) core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (core_) {
    if (target)
      core_->targetLife = target->life();
    else
      core_->targetLife.reset();
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill() {
  if (core_) detail::KillCore(*core_);
}

bool Tween::IsActive() const { return core_ && !core_->finished(); }
bool Tween::IsComplete() const { return core_ && core_->complete; }
bool Tween::IsKilled() const { return core_ && core_->killed; }

// The static string gives an empty handle something lasting to return by reference.
const std::string& Tween::id() const {
  static const std::string none;
  return core_ ? core_->id : none;
}

// Length of one loop. A sequence includes its entries' delays, but the core's own delay is not
// counted.
float Tween::duration() const {
  if (!core_) return 0;
  return core_->isSequence ? static_cast<float>(core_->TimelineLength()) : core_->duration;
}

detail::WaitAwaiter Tween::WaitForCompletion() const {
  // The wait holds its own share of the core, so it still works after the handle is gone.
  return WaitUntil([core = core_] { return !core || core->finished(); });
}

}  // namespace engine

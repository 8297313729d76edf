#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"

namespace engine {

// Which clock a tween runs on: game time (held by a time scale of 0) or real time.
enum class TweenUpdate { Scaled, Realtime };

namespace detail {
struct TweenCore;

// One entry of a sequence's timeline.
struct SequenceItem {
  enum class Kind { Tween, Interval, Callback };
  Kind kind = Kind::Interval;
  std::shared_ptr<TweenCore> tween;
  std::function<void()> callback;
  double start = 0;  // seconds from the sequence's start
  double span = 0;   // seconds the entry takes on the timeline
  bool done = false;  // reached its end in the current loop
};

// The shared state of a tween or sequence; handles and the tween system both hold it.
struct TweenCore {
  std::string id;
  std::shared_ptr<Life> targetLife;  // set when the tween is tied to an object
  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  TweenUpdate update = TweenUpdate::Scaled;
  int loops = 1;  // -1: without end
  std::function<void()> onComplete;

  // A value tween reads its start value once, when it first plays, and writes the end value
  // exactly when it ends.
  std::function<void()> capture;
  std::function<void(float eased)> apply;
  std::function<void()> applyEnd;
  bool captured = false;

  bool isSequence = false;
  std::vector<SequenceItem> items;

  double delayLeft = 0;
  double position = 0;  // seconds into the current loop
  int loopsDone = 0;
  bool begun = false;       // has been advanced at least once
  bool inSequence = false;  // driven by a sequence, not by the tween system
  bool killed = false;
  bool complete = false;

  bool finished() const { return killed || complete; }
  // False once the object it is tied to, or that of any of its entries, is gone.
  bool TargetsAlive() const;
  double TimelineLength() const;
  // Places the entries one after another; a tween entry spans its delay and its duration.
  void LayOut();
};

// Moves a top-level tween on by dt seconds of its own clock.
void AdvanceTween(TweenCore& core, double dt);
void KillCore(TweenCore& core);
}  // namespace detail

// A handle to a tween or a sequence. Setters return the handle so that a tween reads as one
// statement: Tweens::Move(t, to, 1).SetEase(Ease::InOutSine).OnComplete(...). A default handle
// is empty and ignores every call.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease);
  // Seconds of the tween's clock before it first plays (only before the first loop).
  Tween& SetDelay(float seconds);
  Tween& SetUpdate(TweenUpdate update);
  Tween& SetId(std::string id);
  // 1 plays once; -1 loops without end. Every loop restarts from the beginning.
  Tween& SetLoops(int loops);
  // Ties the tween to an object: once it is destroyed the tween is killed without completing.
  Tween& SetTarget(const Object* target);
  // Runs after the end value is written. Never runs for a killed tween.
  Tween& OnComplete(std::function<void()> fn);

  // Stops where it stands: no end value, no completion callback.
  void Kill();
  // Made, and neither complete nor killed.
  bool IsActive() const;
  bool IsComplete() const;
  bool IsKilled() const;
  const std::string& id() const;
  float duration() const;
  bool empty() const { return !core_; }

  // For a routine: co_await tween.WaitForCompletion() (or co_await tween) resumes in the frame
  // after the tween completed or was killed; an empty handle resumes at the next frame.
  detail::WaitAwaiter WaitForCompletion() const;
  detail::WaitAwaiter operator co_await() const { return WaitForCompletion(); }

  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine

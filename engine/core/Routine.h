#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Component;

namespace detail {
enum class WaitKind { None, NextFrame, Seconds, Realtime, FixedStep, EndOfFrame, Until, Child };

struct RoutineState {
  std::coroutine_handle<> handle;
  Component* host = nullptr;
  std::shared_ptr<Life> hostLife;
  WaitKind wait = WaitKind::None;
  double until = 0;
  long long issued = 0;  // frame (or fixed step) in which the wait was issued
  std::function<bool()> predicate;
  std::shared_ptr<RoutineState> child;
  std::weak_ptr<RoutineState> parent;
  bool started = false;
  bool done = false;
  bool stopped = false;
  bool running = false;
  bool finished() const { return done || stopped; }
};
}  // namespace detail

// The return type of a timed routine: a C++20 coroutine started on a component with
// StartCoroutine. Awaiting a Routine inside another runs it on the same host and waits for its end.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : state_(std::move(other.state_)) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine();

  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  friend class Routines;
  explicit Routine(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::RoutineState> state_;
};

// A handle to a started routine; empty when the start failed.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool running() const {
    auto s = state_.lock();
    return s && !s->finished();
  }
  bool empty() const { return state_.expired(); }
  void reset() { state_.reset(); }

 private:
  friend class Routines;
  std::weak_ptr<detail::RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes at the first frame whose scaled time reaches now + seconds (at least one frame later).
detail::WaitAwaiter Wait(float seconds);
// Like Wait, on real time: goes on while the time scale is 0.
detail::WaitAwaiter WaitRealtime(float seconds);
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter NextFixedStep();
// Resumes after this frame has rendered.
detail::WaitAwaiter EndOfFrame();
// Tested once per frame from the next frame on.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);

// The scheduler of every routine of the run.
class Routines {
 public:
  static Coroutine Start(Component* host, Routine routine);
  static void Stop(const Coroutine& c);
  static void StopAll(Component* host);
  // Per-frame phases, called by the frame loop.
  static void RunFrame();
  static void RunFixedStep();
  static void RunEndOfFrame();
  // Frees the frames of finished routines; safe only outside any routine.
  static void Collect();
  static void Clear();
  static int CountRunning(const Component* host);
  static long long fixedStepCount();
  static void NoteFixedStep();
};

}  // namespace engine

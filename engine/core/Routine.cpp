#include "engine/core/Routine.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

using detail::RoutineState;
using detail::WaitKind;

namespace {
struct Scheduler {
  std::vector<std::shared_ptr<RoutineState>> list;
  int depth = 0;  // how many routine resumes are on the stack
  long long fixedSteps = 0;
  // Set whenever a routine in the list ends or is stopped: most frames end none, and then the
  // collection need not look at the list at all.
  bool ended = false;
  // Where a collection gathers the routines it takes out, kept so that a collection allocates
  // nothing (one running inside another finds it taken and makes its own).
  std::vector<std::shared_ptr<RoutineState>> dead;
};
// Asked on every resume, start and stop: answered in place (the guard test alone) rather than
// through a call.
[[gnu::always_inline]] inline Scheduler& S() {
  static Scheduler s;
  return s;
}

void Finish(const std::shared_ptr<RoutineState>& s);

void Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->finished() || s->running) return;
  s->wait = WaitKind::None;
  s->predicate = nullptr;
  s->running = true;
  ++S().depth;
  s->handle.resume();
  --S().depth;
  s->running = false;
  if (s->handle.done()) {
    s->done = true;
    S().ended = true;
    Finish(s);
  }
}

void Finish(const std::shared_ptr<RoutineState>& s) {
  auto parent = s->parent.lock();
  if (parent && !parent->finished() && parent->wait == WaitKind::Child && parent->child == s) {
    parent->child.reset();
    Resume(parent);
  }
}

void MarkStopped(const std::shared_ptr<RoutineState>& s) {
  if (s->finished()) return;
  s->stopped = true;
  S().ended = true;
  if (s->child) MarkStopped(s->child);
}

void Register(const std::shared_ptr<RoutineState>& s, Component* host) {
  s->host = host;
  if (host) s->hostLife = host->life();
  s->started = true;
  S().list.push_back(s);
}
}  // namespace

Routine Routine::promise_type::get_return_object() {
  state->handle = Handle::from_promise(*this);
  return Routine(state);
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("Exception in routine: {}", e.what()));
  } catch (...) {
    Log::Exception("Exception in routine");
  }
}

Routine::~Routine() {
  if (state_ && !state_->started && state_->handle) {
    state_->handle.destroy();
    state_->handle = {};
  }
}

bool Routine::await_suspend(Handle awaiting) {
  auto parent = awaiting.promise().state;
  Register(state_, parent->host);
  state_->parent = parent;
  parent->wait = WaitKind::Child;
  parent->child = state_;
  if (parent->stopped) MarkStopped(state_);
  // The child's first segment runs now; when it ends synchronously the parent goes straight on.
  state_->running = true;
  ++S().depth;
  state_->handle.resume();
  --S().depth;
  state_->running = false;
  if (state_->handle.done()) {
    state_->done = true;
    S().ended = true;
    parent->wait = WaitKind::None;
    parent->child.reset();
    return false;
  }
  return true;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& st = *h.promise().state;
  st.wait = kind;
  st.predicate = std::move(predicate);
  switch (kind) {
    case WaitKind::Seconds: st.until = Time::timeAsDouble() + amount; break;
    case WaitKind::Realtime: st.until = Time::realtimeSinceStartupAsDouble() + amount; break;
    default: break;
  }
  st.issued = kind == WaitKind::FixedStep ? S().fixedSteps : Time::frameCount();
}

detail::WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds > 0 ? seconds : 0.0, nullptr}; }
detail::WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds > 0 ? seconds : 0.0, nullptr}; }
detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, nullptr}; }
detail::WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep, 0, nullptr}; }
detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, nullptr}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p)}; }
detail::WaitAwaiter WaitWhile(std::function<bool()> p) {
  return {WaitKind::Until, 0, [p = std::move(p)] { return !p(); }};
}

Coroutine Routines::Start(Component* host, Routine routine) {
  auto s = routine.state_;
  if (!s || !s->handle) return {};
  if (host && !host->gameObject()->activeInHierarchy()) {
    Log::Error(fmt::format("Coroutine couldn't be started because the the game object '{}' is inactive!",
                           host->gameObject()->name()));
    return {};
  }
  Register(s, host);
  Coroutine handle(s);
  Resume(s);
  return handle;
}

void Routines::Stop(const Coroutine& c) {
  if (auto s = c.state_.lock()) MarkStopped(s);
}

void Routines::StopAll(Component* host) {
  for (auto& s : S().list)
    if (s->host == host) MarkStopped(s);
}

// Each routine is looked at in place and held (the list may grow while one runs) only when it
// runs: most wait, and a shared hold taken and dropped for each is the most of their cost.
void Routines::RunFrame() {
  auto& list = S().list;
  const long long frame = Time::frameCount();
  for (size_t i = 0; i < list.size(); ++i) {
    const RoutineState* r = list[i].get();
    if (r->finished() || r->running) continue;
    if (r->hostLife && !r->hostLife->object) {
      MarkStopped(list[i]);
      continue;
    }
    bool ready = false;
    switch (r->wait) {
      case WaitKind::NextFrame: ready = frame > r->issued; break;
      case WaitKind::Seconds: ready = frame > r->issued && Time::timeAsDouble() >= r->until; break;
      case WaitKind::Realtime:
        ready = frame > r->issued && Time::realtimeSinceStartupAsDouble() >= r->until;
        break;
      case WaitKind::Until:
        if (frame > r->issued) {
          auto s = list[i];
          if (!s->predicate || s->predicate()) Resume(s);
        }
        continue;
      default: break;
    }
    if (ready) {
      auto s = list[i];
      Resume(s);
    }
  }
  Collect();
}

void Routines::RunFixedStep() {
  auto& list = S().list;
  for (size_t i = 0; i < list.size(); ++i) {
    const RoutineState* r = list[i].get();
    if (r->finished() || r->wait != WaitKind::FixedStep || S().fixedSteps <= r->issued) continue;
    auto s = list[i];
    Resume(s);
  }
}

void Routines::RunEndOfFrame() {
  auto& list = S().list;
  for (size_t i = 0; i < list.size(); ++i) {
    const RoutineState* r = list[i].get();
    if (r->finished() || r->wait != WaitKind::EndOfFrame) continue;
    auto s = list[i];
    Resume(s);
  }
  Collect();
}

void Routines::Collect() {
  if (S().depth > 0 || !S().ended) return;
  auto& list = S().list;
  // A routine ended but still on the stack stays, and is collected next time.
  bool endedKept = false;
  if (std::none_of(list.begin(), list.end(), [&](const auto& s) {
        endedKept = endedKept || s->finished();
        return s->finished() && !s->running;
      })) {
    S().ended = endedKept;
    return;
  }
  std::vector<std::shared_ptr<RoutineState>> dead = std::move(S().dead);
  dead.clear();
  size_t keep = 0;
  endedKept = false;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->finished() && !list[i]->running) {
      dead.push_back(std::move(list[i]));
    } else {
      endedKept = endedKept || list[i]->finished();
      list[keep++] = std::move(list[i]);
    }
  }
  list.resize(keep);
  S().ended = endedKept;
  for (auto& s : dead)
    if (s->handle) {
      auto h = s->handle;
      s->handle = {};
      h.destroy();
    }
  dead.clear();
  S().dead = std::move(dead);
}

void Routines::Clear() {
  auto& list = S().list;
  for (auto& s : list) MarkStopped(s);
  Collect();
  S().fixedSteps = 0;
}

int Routines::CountRunning(const Component* host) {
  int n = 0;
  for (auto& s : S().list)
    if (s->host == host && !s->finished()) ++n;
  return n;
}

long long Routines::fixedStepCount() { return S().fixedSteps; }
void Routines::NoteFixedStep() { ++S().fixedSteps; }

}  // namespace engine

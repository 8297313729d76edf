#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/online/MainThreadDispatcher.h"

namespace engine::online {

// Why a service call failed. `message` is what most log lines carry; FullText() adds the kind
// and, when there is one, the trace.
struct ServiceError {
  std::string type = "ServiceError";
  std::string message;
  std::string trace;
  std::string FullText() const {
    std::string text = type + ": " + message;
    if (!trace.empty()) text += "\n" + trace;
    return text;
  }
};

// Thrown at `co_await Await(task)` when the task failed, so a routine can catch it like a call.
class ServiceException : public std::runtime_error {
 public:
  explicit ServiceException(ServiceError e) : std::runtime_error(e.message), error_(std::move(e)) {}
  const ServiceError& error() const { return error_; }

 private:
  ServiceError error_;
};

// The value of a task that only reports "done".
using Unit = std::monostate;

enum class TaskState { Pending, Succeeded, Failed };

template <class T>
class Promise;

// The result of a service call, seen by the game on the main thread only. Copies share one state.
// The state changes only while the dispatcher drains (once per frame, before the components'
// per-frame calls), never inside the call that started the work.
template <class T>
class Task {
 public:
  Task() : s_(std::make_shared<Shared>()) {}

  TaskState state() const { return s_->state; }
  bool completed() const { return s_->state != TaskState::Pending; }
  bool succeeded() const { return s_->state == TaskState::Succeeded; }
  bool failed() const { return s_->state == TaskState::Failed; }
  // Only meaningful once succeeded / failed.
  const T& value() const { return *s_->value; }
  const ServiceError& error() const { return s_->error; }

  // Runs `fn(task)` on the main thread once the task is complete (in the drain that completes
  // it; a task complete already is handed over at the next drain). Dropped when `owner` is gone.
  void Then(const Object* owner, std::function<void(const Task<T>&)> fn) const {
    std::weak_ptr<Life> life = owner ? owner->life() : std::shared_ptr<Life>();
    const bool owned = owner != nullptr;
    auto guarded = [life, owned, fn = std::move(fn)](const Task<T>& t) {
      if (owned) {
        auto l = life.lock();
        if (!l || !l->object) return;
      }
      fn(t);
    };
    if (completed()) {
      Task<T> self = *this;
      MainThreadDispatcher::Post([self, guarded] { guarded(self); });
    } else {
      s_->continuations.push_back(std::move(guarded));
    }
  }

  // A task that is already decided, delivered at the next drain like any other.
  static Task FromValue(T v) {
    Promise<T> p;
    p.Resolve(std::move(v));
    return p.task();
  }
  static Task FromError(ServiceError e) {
    Promise<T> p;
    p.Reject(std::move(e));
    return p.task();
  }

 private:
  friend class Promise<T>;
  struct Shared {
    TaskState state = TaskState::Pending;
    std::optional<T> value;
    ServiceError error;
    std::vector<std::function<void(const Task<T>&)>> continuations;
  };
  explicit Task(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
  // Main thread only (called from the drain).
  void Complete(std::optional<T> v, ServiceError e) {
    if (completed()) return;
    if (v) {
      s_->value = std::move(v);
      s_->state = TaskState::Succeeded;
    } else {
      s_->error = std::move(e);
      s_->state = TaskState::Failed;
    }
    auto run = std::move(s_->continuations);
    s_->continuations.clear();
    for (auto& fn : run) fn(*this);
  }
  std::shared_ptr<Shared> s_;
};

// The producing side of a Task. Resolve and Reject may be called from any thread; the task
// changes at the next drain of the main-thread dispatcher. The first outcome wins.
template <class T>
class Promise {
 public:
  Promise() = default;
  Task<T> task() const { return task_; }
  void Resolve(T v) const {
    Task<T> t = task_;
    MainThreadDispatcher::Post([t, v = std::move(v)]() mutable { t.Complete(std::move(v), {}); });
  }
  void Reject(ServiceError e) const {
    Task<T> t = task_;
    MainThreadDispatcher::Post([t, e = std::move(e)]() mutable { t.Complete(std::nullopt, std::move(e)); });
  }
  // Main thread only, from work the dispatcher is running (a stand-in that looks once per frame
  // whether its time has come): completes the task in this drain instead of the next one.
  void ResolveNow(T v) const {
    Task<T> t = task_;
    t.Complete(std::move(v), {});
  }

 private:
  Task<T> task_;
};

// Turns the exception caught in a worker into a ServiceError.
ServiceError ErrorFromCurrentException();

namespace detail {
template <class T>
struct TaskAwaiter : engine::detail::WaitAwaiter {
  Task<T> task;
  bool await_ready() const noexcept { return task.completed(); }
  T await_resume() const {
    if (task.failed()) throw ServiceException(task.error());
    return task.value();
  }
};
}  // namespace detail

// `T v = co_await Await(task);` inside a routine: resumes on the main thread in the frame the task
// completed (or at once when it is complete already), and throws ServiceException when it failed.
template <class T>
detail::TaskAwaiter<T> Await(Task<T> task) {
  detail::TaskAwaiter<T> a{{engine::detail::WaitKind::Until, 0, [task] { return task.completed(); }}, task};
  return a;
}

}  // namespace engine::online

#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/online/Task.h"

namespace engine::online {

// A worker thread that runs jobs one after another in the order they were queued (a database
// wants its writes in order). Results come back as tasks through the main-thread dispatcher.
// Stopping (or destroying) the queue drops jobs not yet started and waits for the running one
// at most `joinLimit`; a job that is still stuck then is left behind, never waited on forever,
// and its result is dropped.
class WorkQueue {
 public:
  explicit WorkQueue(std::string name, double joinLimitSeconds = 2.0);
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  // Queues `work`; its return value (or the exception it throws) completes the task.
  template <class T>
  Task<T> Run(std::function<T()> work) {
    Promise<T> promise;
    Push([promise, work = std::move(work), s = shared_] {
      try {
        T value = work();
        if (!s->abandoned) promise.Resolve(std::move(value));
      } catch (...) {
        if (!s->abandoned) promise.Reject(ErrorFromCurrentException());
      }
    });
    return promise.task();
  }
  // Set once Stop began: long jobs may look at it to give up early.
  bool stopping() const { return shared_->stop.load(); }
  void Stop();

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    std::atomic<bool> stop{false};
    // Set when Stop gave up waiting: a job finishing later reports nothing.
    std::atomic<bool> abandoned{false};
    bool running = false;
    bool finished = false;
  };
  void Push(std::function<void()> job);
  std::string name_;
  double joinLimit_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace engine::online

/*
 * Runs queued jobs one by one on a worker thread and converts what they throw into a ServiceError.
 * Push and Stop reach the thread only through the mutex-guarded shared state. The thread co-owns
 * that state, so a stuck job can outlive the queue.
 */
#include "engine/online/Workers.h"

#include <fmt/format.h>

#include <chrono>
#include <typeinfo>

#include "engine/core/Log.h"

namespace engine::online {

ServiceError ErrorFromCurrentException() {
  try {
    // With no exception being handled this rethrow terminates the program, so call it only from a
    // catch block.
    throw;
  } catch (const ServiceException& e) {
    // Caught ahead of its base class to keep the original type and trace.
    return e.error();
  } catch (const std::exception& e) {
    return ServiceError{typeid(e).name(), e.what(), {}};
  } catch (...) {
    return ServiceError{"unknown", "Unknown error", {}};
  }
}

WorkQueue::WorkQueue(std::string name, double joinLimitSeconds)
    : name_(std::move(name)), joinLimit_(joinLimitSeconds), shared_(std::make_shared<Shared>()) {
  auto s = shared_;
  thread_ = std::thread([s] {
    std::unique_lock lock(s->mutex);
    for (;;) {
      s->wake.wait(lock, [&] { return s->stop || !s->jobs.empty(); });
      if (s->stop) break;
      auto job = std::move(s->jobs.front());
      s->jobs.pop_front();
      s->running = true;
      // Jobs run unlocked so Push and Stop can take the mutex meanwhile.
      lock.unlock();
      job();
      lock.lock();
      s->running = false;
    }
    s->finished = true;
    s->idle.notify_all();
  });
}

WorkQueue::~WorkQueue() { Stop(); }

void WorkQueue::Push(std::function<void()> job) {
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stop) return;
    shared_->jobs.push_back(std::move(job));
  }
  shared_->wake.notify_one();
}

void WorkQueue::Stop() {
  if (!thread_.joinable()) return;
  bool done = false;
  {
    std::unique_lock lock(shared_->mutex);
    shared_->stop = true;
    shared_->jobs.clear();
    shared_->wake.notify_all();
    // Waiting releases the mutex, which the worker needs to set finished.
    done = shared_->idle.wait_for(lock, std::chrono::duration<double>(joinLimit_), [&] { return shared_->finished; });
  }
  if (done) {
    thread_.join();
  } else {
    // The thread owns a share of the state, so leaving it behind is safe.
    shared_->abandoned = true;
    Log::Warning(fmt::format("The worker '{}' did not stop within {:.1f} s; leaving it behind.", name_, joinLimit_));
    thread_.detach();
  }
}

}  // namespace engine::online

#include "engine/core/MainThread.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/Run.h"

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
// Set with the queue's lock held whenever it gains work: a frame with nothing posted (nearly
// every frame) drains without taking the lock.
std::atomic<bool> g_pending{false};
const bool g_reset = Run::OnReset([] {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
  g_pending.store(false, std::memory_order_release);
});
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(fn));
  g_pending.store(true, std::memory_order_release);
}

void MainThread::Drain() {
  if (!g_pending.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    batch.swap(g_queue);
    g_pending.store(false, std::memory_order_release);
  }
  for (auto& fn : batch) fn();
}

}  // namespace engine

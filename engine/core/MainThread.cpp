#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

#include "engine/core/Run.h"

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
const bool g_reset = Run::OnReset([] {
  std::lock_guard lock(g_mutex);
  g_queue.clear();
});
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(g_mutex);
  g_queue.push_back(std::move(fn));
}

void MainThread::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    batch.swap(g_queue);
  }
  for (auto& fn : batch) fn();
}

}  // namespace engine

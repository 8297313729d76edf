#pragma once
#include <functional>

namespace engine {

// Work finished on other threads comes back here and runs on the main thread, once per frame
// before any component's per-frame call.
class MainThread {
 public:
  static void Post(std::function<void()> fn);
  static void Drain();
};

}  // namespace engine

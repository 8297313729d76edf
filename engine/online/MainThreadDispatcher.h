#pragma once
#include <functional>
#include <memory>

namespace engine {
class Object;
}

namespace engine::online {

// The one way work done elsewhere reaches the game: a queue drained on the main thread once per
// frame, at the start of the frame before any component's Start or per-frame call. Posting never
// runs anything inside the posting call; work posted while the queue drains waits for the next
// frame. Items run in the order they were posted (across threads: in the order the posts took
// the queue's lock).
class MainThreadDispatcher {
 public:
  // Any thread.
  static void Post(std::function<void()> fn);
  // Dropped at delivery when the owner object was destroyed meanwhile.
  static void Post(const Object* owner, std::function<void()> fn);
  // Dropped at delivery when the token has expired (for owners that are not engine objects).
  static void Post(std::weak_ptr<const void> token, std::function<void()> fn);
  // Runs everything queued so far; the frame loop calls this once per frame.
  static void Drain();
};

}  // namespace engine::online

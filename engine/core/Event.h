#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Run.h"

namespace engine {

namespace detail {
// Lets every event that outlives scenes be emptied when a run is reset.
struct EventRegistry {
  static void Add(std::function<void()>* clear);
  static void Remove(std::function<void()>* clear);
};
}  // namespace detail

// A multicast callback. Listeners run in subscription order; a raise works on a snapshot, so
// changes made during it count from the next raise. A listener owned by an engine object is cut
// once that object is destroyed, whatever its own unsubscribe does.
template <class... Args>
class Event {
 public:
  Event() : clear_([this] { listeners_.clear(); }) { detail::EventRegistry::Add(&clear_); }
  ~Event() { detail::EventRegistry::Remove(&clear_); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Subscribes obj->method. The pair is the listener's identity for Remove.
  template <class T, class M>
  void Add(T* obj, M method) {
    Listener l;
    l.target = obj;
    std::memset(l.method, 0, sizeof l.method);
    static_assert(sizeof(M) <= sizeof l.method, "member pointer too large");
    std::memcpy(l.method, &method, sizeof(M));
    if constexpr (std::is_base_of_v<Object, T>) l.life = static_cast<const Object*>(obj)->life();
    l.fn = [obj, method](Args... a) { (obj->*method)(a...); };
    listeners_.push_back(std::move(l));
  }
  // Removes the most recently added listener equal to obj->method; absent is no change.
  template <class T, class M>
  void Remove(T* obj, M method) {
    char key[sizeof(Listener::method)];
    std::memset(key, 0, sizeof key);
    std::memcpy(key, &method, sizeof(M));
    for (size_t i = listeners_.size(); i-- > 0;) {
      auto& l = listeners_[i];
      if (l.target == obj && std::memcmp(l.method, key, sizeof key) == 0) {
        listeners_.erase(listeners_.begin() + static_cast<long>(i));
        return;
      }
    }
  }
  // A free function or lambda, optionally owned by an engine object. Returns an id for RemoveById.
  int AddFunction(std::function<void(Args...)> fn, const Object* owner = nullptr) {
    Listener l;
    const int id = ++lastId_;
    l.id = id;
    l.fn = std::move(fn);
    if (owner) l.life = owner->life();
    listeners_.push_back(std::move(l));
    return id;
  }
  void RemoveById(int id) {
    for (size_t i = listeners_.size(); i-- > 0;)
      if (listeners_[i].id == id) {
        listeners_.erase(listeners_.begin() + static_cast<long>(i));
        return;
      }
  }
  void Clear() { listeners_.clear(); }

  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    Prune();
    auto snapshot = listeners_;
    for (auto& l : snapshot) {
      if (l.life && !l.life->object) continue;
      l.fn(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

  // Listeners whose owner is still alive.
  int Count() const {
    int n = 0;
    for (auto& l : listeners_)
      if (!l.life || l.life->object) ++n;
    return n;
  }
  bool empty() const { return Count() == 0; }

 private:
  struct Listener {
    const void* target = nullptr;
    alignas(void*) char method[2 * sizeof(void*)] = {};
    int id = 0;
    std::shared_ptr<Life> life;
    std::function<void(Args...)> fn;
  };
  void Prune() {
    std::erase_if(listeners_, [](const Listener& l) { return l.life && !l.life->object; });
  }
  std::vector<Listener> listeners_;
  int lastId_ = 0;
  std::function<void()> clear_;
};

}  // namespace engine

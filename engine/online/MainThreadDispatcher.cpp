/*
 * Forwards posted work to the engine's MainThread queue; two of the overloads wrap it in a check
 * made at delivery rather than at posting.
 */
#include "engine/online/MainThreadDispatcher.h"

#include "engine/core/MainThread.h"
#include "engine/core/Object.h"

namespace engine::online {

void MainThreadDispatcher::Post(std::function<void()> fn) { MainThread::Post(std::move(fn)); }

void MainThreadDispatcher::Post(const Object* owner, std::function<void()> fn) {
  // A null owner leaves life empty, so the lock below gives nothing and fn never runs.
  std::weak_ptr<Life> life = owner ? owner->life() : std::shared_ptr<Life>();
  MainThread::Post([life, fn = std::move(fn)] {
    auto l = life.lock();
    if (l && l->object) fn();
  });
}

void MainThreadDispatcher::Post(std::weak_ptr<const void> token, std::function<void()> fn) {
  MainThread::Post([token = std::move(token), fn = std::move(fn)] {
    if (!token.expired()) fn();
  });
}

void MainThreadDispatcher::Drain() { MainThread::Drain(); }

}  // namespace engine::online

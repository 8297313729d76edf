/*
 * Keeps weak lists of enrolled animators and position constraints and runs them once per frame.
 * Animators go first, so constraints work from the poses of this frame.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  // Enrolling twice must not make an item run twice in a frame.
  for (auto& r : list)
    if (r.get() == item) return;
  list.emplace_back(item);
}
template <class T>
void Prune(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r.get(); }), list.end());
}
}  // namespace

void AnimatorSystem::Add(Animator* animator) { AddOnce(animators_, animator); }
void AnimatorSystem::Add(PositionConstraint* constraint) { AddOnce(constraints_, constraint); }

void AnimatorSystem::BeforeLateUpdate() {
  Prune(animators_);
  float dt = Time::deltaTime();
  // Index loop: an animation event may create or enable another animator during the pass.
  for (size_t i = 0; i < animators_.size(); ++i) {
    // Fetched anew by index, because an Add during the pass may reallocate the list and would
    // invalidate iterators.
    Animator* a = animators_[i].get();
    if (a && a->isActiveAndEnabled() && !a->destroyRequested()) a->Evaluate(dt);
  }
  Prune(constraints_);
  for (size_t i = 0; i < constraints_.size(); ++i) {
    PositionConstraint* c = constraints_[i].get();
    if (c && c->isActiveAndEnabled()) c->Apply();
  }
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;

// An engine facility that takes part in the frame (physics, tweens, navigation, rendering...).
// Systems live for one run and are created on first use.
class System {
 public:
  virtual ~System() = default;
  // Lower runs first within each hook.
  virtual int Order() const { return 0; }
  virtual void BeginFrame() { Leaves(kBeginFrameHook); }              // input sampling
  virtual void FixedStep() { Leaves(kFixedStepHook); }                // after every FixedUpdate of the step: simulation, contacts
  virtual void AfterRoutines() { Leaves(kAfterRoutinesHook); }        // after routines and delayed calls: tweens
  virtual void BeforeLateUpdate() { Leaves(kBeforeLateUpdateHook); }  // agents and animators
  virtual void AfterLateUpdate() { Leaves(kAfterLateUpdateHook); }    // cameras
  virtual void Render() { Leaves(kRenderHook); }
  virtual void EndOfFrame() { Leaves(kEndOfFrameHook); }              // after destroys and scene loads
  // Called just before an object's memory goes away (its components are already disabled).
  virtual void OnObjectDestroyed(GameObject*) {}

  // The frame hooks, as bits. A hook left as it is here does nothing, and says so the first time
  // it is called: the frame loop then stops calling it for this system (most systems use one or
  // two of the seven, and the loop runs each hook every frame).
  enum Hook : std::uint8_t {
    kBeginFrameHook = 1 << 0,
    kFixedStepHook = 1 << 1,
    kAfterRoutinesHook = 1 << 2,
    kBeforeLateUpdateHook = 1 << 3,
    kAfterLateUpdateHook = 1 << 4,
    kRenderHook = 1 << 5,
    kEndOfFrameHook = 1 << 6,
  };
  bool LeavesHook(std::uint8_t hook) const { return (left_ & hook) != 0; }
  // Moves whenever some system is first seen to leave one of its hooks as it is.
  static std::uint64_t hooksLeftFound() { return hooksLeftFound_; }

 private:
  void Leaves(std::uint8_t hook) {
    if (left_ & hook) return;
    left_ = static_cast<std::uint8_t>(left_ | hook);
    ++hooksLeftFound_;
  }
  std::uint8_t left_ = 0;
  static inline std::uint64_t hooksLeftFound_ = 0;
};

// The per-run context: a test or a new run resets it, so no object, listener, singleton or
// score leaks from one run into the next.
class Run {
 public:
  // Destroys every object (quietly), every system and every registered static.
  static void Reset();
  // Registers a function that puts a static back to its start value on Reset.
  // Returns true so it can initialise a static flag at namespace scope.
  static bool OnReset(std::function<void()> resetter);

  template <class T>
  static T& Get() {
    if (auto* s = Find<T>()) return *s;
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    Add(typeid(T), std::move(owned));
    return *raw;
  }
  // Remembered per type until a system is added or one goes: many look theirs up every frame.
  // Null once the system is gone, on Reset or at the end of the process.
  template <class T>
  static T* Find() {
    static std::uint64_t seen = 0;
    static T* found = nullptr;
    if (seen != generation_) {
      found = static_cast<T*>(FindByType(typeid(T)));
      seen = generation_;
    }
    return found;
  }
  static const std::vector<System*>& systems();
  // Moves whenever a system is added or goes: a list of the systems kept elsewhere is current
  // while this is as it was when the list was taken.
  static std::uint64_t systemsGeneration() { return generation_; }

 private:
  struct Systems;
  // Bumped whenever the set of systems changes.
  static inline std::uint64_t generation_ = 1;
  static Systems& Set();
  static void Add(std::type_index type, std::unique_ptr<System> system);
  static System* FindByType(std::type_index type);
  // Last made first, each out of the set before it goes; Reset and the end of the process share it.
  static void DestroySystems();
};

}  // namespace engine

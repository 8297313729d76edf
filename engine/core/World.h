#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Component;
class GameObject;

// The store of every live object of the run and the keeper of their lifecycle order.
class World {
 public:
  static World& Get();

  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* activeScene() const { return active_; }
  void set_activeScene(Scene* s) { active_ = s; }
  Scene* persistentScene();
  Scene* AddScene(const std::string& name);
  Scene* TargetSceneForNewObjects();

  // Building: objects made between Begin and the outermost End get their lifecycle calls
  // only once the whole tree exists.
  void BeginBuild(Scene* target);
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // Bumped whenever an object or a component comes or goes, an object moves to another scene or
  // a scene comes or goes: lookups by type keep their answer until it moves.
  static std::uint64_t structureVersion() { return structureVersion_; }
  // A change of structure nothing more is known about.
  static void StructureChanged() {
    ++structureVersion_;
    NoteChange(nullptr, 0xff);
  }
  // A change that is only this component, or this object with its transform and components,
  // coming or going (where it stands among the others is unchanged).
  static void StructureChangedBy(const Component& c);
  static void StructureChangedBy(const GameObject& go);
  // Whether every change of structure since `version` is known and made only of components
  // for which unaffected(dynamic type, hooks) holds: a list of other components kept in load
  // and creation order is then still what a fresh walk would give.
  template <class F>
  static bool ChangedOnlyBy(std::uint64_t version, F unaffected) {
    if (version < notesFrom_) return false;
    for (size_t i = notes_.size(); i-- > 0 && notes_[i].version > version;)
      if (!notes_[i].type || !unaffected(*notes_[i].type, notes_[i].hooks)) return false;
    return true;
  }
  // Bumped whenever an object's active flag or parent changes: objects keep their
  // active-in-hierarchy answer until it moves.
  static std::uint64_t hierarchyStamp() { return hierarchyStamp_; }
  static void HierarchyChanged() { ++hierarchyStamp_; }
  // Bumped whenever a parent or a sibling order changes (an active flag does not move it): lists
  // of what lies below an object, inactive parts included, keep their answer until it moves.
  static std::uint64_t treeStamp() { return treeStamp_; }
  static void TreeChanged() {
    ++treeStamp_;
    HierarchyChanged();
  }

  // Bumped whenever a component's own enabled flag flips or a component is marked for
  // destruction: while it and the hierarchy stamp stand still, no component's
  // isActiveAndEnabled() answer has changed.
  static std::uint64_t activityStamp() { return activityStamp_; }
  static void ActivityChanged() { ++activityStamp_; }

  void Register(std::unique_ptr<GameObject> go, Scene* scene);
  void MoveToScene(GameObject* go, Scene* scene);
  void OnComponentAdded(Component* c);

  // Lifecycle of a subtree whose active-in-hierarchy state just changed.
  void Activated(GameObject* root);
  void Deactivated(GameObject* root);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);

  void RequestDestroy(Object* obj, float delay);
  void FlushDestroys();
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void UnloadScene(Scene* scene);

  // Every component of every live object, in scene load order then creation order.
  std::vector<Component*> SnapshotComponents() const;
  template <class F>
  void ForEachObject(F&& f) const {
    for (auto& s : scenes_)
      for (size_t i = 0; i < s->objects_.size(); ++i) f(s->objects_[i].get());
  }

  // Frame phases.
  void RunStart();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunDelayedCalls();
  void ApplicationQuit();
  // Destroys everything without lifecycle calls (run reset).
  void Clear();

  struct DelayedCall {
    Component* host;
    std::shared_ptr<Life> life;
    std::string method;
    double next;
    double interval;
    bool repeat;
    bool cancelled = false;
  };
  std::vector<DelayedCall>& delayedCalls() { return delayedCalls_; }

 private:
  static inline std::uint64_t structureVersion_ = 1;
  // What each recent change of structure was made of (a null type: unknown); changes up to
  // notesFrom_ are no longer described.
  struct StructureNote {
    std::uint64_t version;
    const std::type_info* type;
    std::uint8_t hooks;
  };
  static inline std::vector<StructureNote> notes_;
  static inline std::uint64_t notesFrom_ = 1;
  static void NoteChange(const std::type_info* type, std::uint8_t hooks) {
    if (notes_.size() >= 4096) {
      notes_.clear();
      notesFrom_ = structureVersion_;
      return;
    }
    notes_.push_back({structureVersion_, type, hooks});
  }
  static inline std::uint64_t hierarchyStamp_ = 1;
  static inline std::uint64_t treeStamp_ = 1;
  static inline std::uint64_t activityStamp_ = 1;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  std::vector<Scene*> buildTargets_;
  int buildDepth_ = 0;
  std::vector<GameObject*> pendingBuild_;
  std::vector<std::pair<std::shared_ptr<Life>, double>> delayedDestroys_;
  std::vector<std::shared_ptr<Life>> pendingDestroys_;
  std::vector<DelayedCall> delayedCalls_;

  // Components in snapshot order that one phase may call, rebuilt when the structure changes;
  // each phase still checks every component at its turn, as a full snapshot would.
  struct PhaseList {
    std::uint64_t version = 0;
    std::vector<Component*> list;
  };
  // Calls one hook of each component that has it and may run, on a copy of the phase's list.
  void RunHooks(PhaseList& phase, std::uint8_t hook, const char* name, void (Component::*call)());
  PhaseList unstarted_;
  // A component only becomes ready to start by being enabled, or by a change of structure or
  // hierarchy; while none happened since the last start pass began, there is nothing to start.
  struct Stamps {
    std::uint64_t structure = 0;
    std::uint64_t hierarchy = 0;
    std::uint64_t enables = 0;
    bool operator==(const Stamps&) const = default;
  };
  Stamps Now() const { return {structureVersion_, hierarchyStamp_, enableStamp_}; }
  Stamps lastStartPass_;
  std::uint64_t enableStamp_ = 1;
  PhaseList fixedUpdates_;
  PhaseList updates_;
  PhaseList lateUpdates_;
};

// Logs the exception being handled as escaped from `hook` of `c`; for SafeCall's catch.
void LogHookException(Component* c, const char* hook);

// Calls a lifecycle hook, turning an escaping exception into a logged one. A template, so that
// the thousands of hook calls a frame make no std::function each.
template <class F>
void SafeCall(Component* c, const char* hook, F&& fn) {
  try {
    fn();
  } catch (...) {
    LogHookException(c, hook);
  }
}

}  // namespace engine

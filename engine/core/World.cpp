/*
 * Owns the scenes and runs the life of their objects: waking, enabling, starting, the per-frame
 * hooks, disabling and destruction. New objects made during a build are collected and woken by the
 * outermost EndBuild, while destroy requests wait for FlushDestroys. Changes of structure raise a
 * version, by which the phase lists know when they are out of date. Hooks may create or destroy
 * objects in the middle of a walk, so many walks go by index or over a copy and ask an object's
 * Life whether it still exists.
 */
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Run.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// Call it only from inside a catch block: the bare throw raises the current exception again to
// learn its type, and with none in flight it would end the program.
void LogHookException(Component* c, const char* hook) {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("{} in {}.{}: {}", "Exception", c ? c->ClassName() : "?", hook, e.what()));
  } catch (...) {
    Log::Exception(fmt::format("Exception in {}.{}", c ? c->ClassName() : "?", hook));
  }
}

World& World::Get() {
  static World w;
  return w;
}

Scene* World::persistentScene() {
  if (!persistent_) {
    persistent_ = AddScene("DontDestroyOnLoad");
    // This flag keeps the scene out of the unloading done by single loads.
    persistent_->persistent_ = true;
  }
  return persistent_;
}

// Besides raising the version, this records the type and its hooks, so a phase list can tell
// whether the change concerns it.
void World::StructureChangedBy(const Component& c) {
  ++structureVersion_;
  NoteChange(&typeid(c), c.hooks_);
}

void World::StructureChangedBy(const GameObject& go) {
  ++structureVersion_;
  // The transform is in no phase list, but is what lookups of transforms find.
  NoteChange(&typeid(Transform), 0);
  for (const auto& c : go.components_) NoteChange(&typeid(*c), c->hooks_);
}

Scene* World::AddScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name));
  StructureChanged();
  Scene* s = scenes_.back().get();
  if (!active_ && name != "DontDestroyOnLoad") active_ = s;
  return s;
}

// The innermost build target wins, then the active scene; with neither, an "Untitled" scene is
// made and becomes active.
Scene* World::TargetSceneForNewObjects() {
  if (!buildTargets_.empty() && buildTargets_.back()) return buildTargets_.back();
  if (!active_) active_ = AddScene("Untitled");
  return active_;
}

void World::BeginBuild(Scene* target) {
  ++buildDepth_;
  buildTargets_.push_back(target ? target : TargetSceneForNewObjects());
}

// Builds may nest; an inner one only drops its target, and the outermost one wakes everything
// gathered.
void World::EndBuild() {
  buildTargets_.pop_back();
  if (--buildDepth_ > 0) return;
  // The batch is taken out first: with the depth back at 0, objects made by the hooks below no
  // longer join it.
  auto batch = std::move(pendingBuild_);
  pendingBuild_.clear();
  std::vector<std::shared_ptr<Life>> lives;
  for (GameObject* go : batch) {
    // All flags are cleared before the first hook, so a hook that activates a later object, or
    // adds a component to it, gets the normal treatment at once.
    go->pendingBuild_ = false;
    lives.push_back(go->life());
  }
  // Validation first (editor data checks), then wake and enable in creation order.
  for (size_t i = 0; i < batch.size(); ++i) {
    if (!lives[i]->object) continue;
    // The size is read again on each turn, since OnValidate may add components.
    for (size_t k = 0; k < batch[i]->components_.size(); ++k) {
      Component* c = batch[i]->components_[k].get();
      SafeCall(c, "OnValidate", [c] { c->OnValidate(); });
    }
  }
  for (size_t i = 0; i < batch.size(); ++i) {
    if (!lives[i]->object) continue;
    GameObject* go = batch[i];
    // An inactive object is left unwoken here; Activated wakes it when it is switched on.
    if (!go->activeInHierarchy()) continue;
    for (size_t k = 0; k < go->components_.size(); ++k) {
      Component* c = go->components_[k].get();
      if (!c->awoken_ && go->activeInHierarchy()) {
        // Set before the call, so that an activation from within Awake does not run Awake a second
        // time.
        c->awoken_ = true;
        SafeCall(c, "Awake", [c] { c->Awake(); });
      }
      if (c->enabled_ && !c->enableNotified_ && go->activeInHierarchy() && !c->destroyRequested()) EnableComponent(c);
    }
  }
}

// The scene takes ownership; the raw pointer stays valid because only the unique_ptr moves.
void World::Register(std::unique_ptr<GameObject> go, Scene* scene) {
  GameObject* raw = go.get();
  raw->scene_ = scene;
  scene->objects_.push_back(std::move(go));
  StructureChangedBy(*raw);
  if (buildDepth_ > 0) {
    raw->pendingBuild_ = true;
    pendingBuild_.push_back(raw);
  }
}

// Takes the children along, so a hierarchy never spans two scenes through this call. Moved objects
// go to the end of the new scene's list and keep their addresses.
void World::MoveToScene(GameObject* go, Scene* scene) {
  StructureChanged();
  for (GameObject* member : go->Subtree(true)) {
    Scene* from = member->scene_;
    if (from == scene) continue;
    auto& v = from->objects_;
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->get() == member) {
        scene->objects_.push_back(std::move(*it));
        v.erase(it);
        break;
      }
    member->scene_ = scene;
  }
}

// A component on an object still in a build waits for EndBuild, and one on an inactive object for
// Activated; otherwise it wakes right here.
void World::OnComponentAdded(Component* c) {
  GameObject* go = c->gameObject();
  if (go->pendingBuild_) return;
  if (!go->activeInHierarchy()) return;
  c->awoken_ = true;
  SafeCall(c, "Awake", [c] { c->Awake(); });
  // Checked anew, as Awake may have disabled the component, switched its object off or asked for
  // its destruction.
  if (c->enabled_ && go->activeInHierarchy() && !c->destroyRequested()) EnableComponent(c);
}

void World::EnableComponent(Component* c) {
  ++enableStamp_;
  if (c->enableNotified_) return;
  // The flag pairs the hooks: one OnEnable, then one OnDisable. It changes before the call, so a
  // nested request does not notify twice.
  c->enableNotified_ = true;
  SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
}

void World::DisableComponent(Component* c) {
  if (!c->enableNotified_) return;
  c->enableNotified_ = false;
  SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::Activated(GameObject* root) {
  if (root->pendingBuild_) return;
  auto subtree = root->Subtree(false);
  std::vector<std::shared_ptr<Life>> lives;
  // The Life handles are taken before any hook runs; a raw pointer from the subtree is used only
  // while its Life still names an object.
  for (auto* go : subtree) lives.push_back(go->life());
  for (size_t i = 0; i < subtree.size(); ++i) {
    if (!lives[i]->object) continue;
    GameObject* go = subtree[i];
    for (size_t k = 0; k < go->components_.size(); ++k) {
      // A hook of an earlier component may have switched the object off again; the rest then wait
      // for the next activation.
      if (!go->activeInHierarchy()) break;
      Component* c = go->components_[k].get();
      if (c->destroyRequested()) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        SafeCall(c, "Awake", [c] { c->Awake(); });
      }
      if (c->enabled_ && go->activeInHierarchy()) EnableComponent(c);
    }
  }
}

void World::Deactivated(GameObject* root) {
  auto subtree = root->Subtree(false);
  std::vector<std::shared_ptr<Life>> lives;
  for (auto* go : subtree) lives.push_back(go->life());
  for (size_t i = 0; i < subtree.size(); ++i) {
    if (!lives[i]->object) continue;
    for (size_t k = 0; k < subtree[i]->components_.size(); ++k) {
      Component* c = subtree[i]->components_[k].get();
      // Routines stop even for a component that was never enabled, which DisableComponent would
      // pass over.
      Routines::StopAll(c);
      DisableComponent(c);
    }
  }
}

void World::RequestDestroy(Object* obj, float delay) {
  if (!IsAlive(obj)) return;
  if (delay > 0.f) {
    // With a delay the object is not yet marked, so it runs on normally until FlushDestroys finds
    // the time reached.
    delayedDestroys_.emplace_back(obj->life(), Time::timeAsDouble() + delay);
    return;
  }
  // A second request for the same object is dropped, so it is queued once.
  if (obj->destroyRequested_) return;
  obj->destroyRequested_ = true;
  ActivityChanged();
  pendingDestroys_.push_back(obj->life());
}

// Delayed requests that have come due join the queue first, then the queue is emptied in rounds.
void World::FlushDestroys() {
  const double now = Time::timeAsDouble();
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].second <= now) {
      // The handle is copied out before the erase, which destroys the entry.
      auto life = delayedDestroys_[i].first;
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      if (life->object) RequestDestroy(life->object, 0.f);
    } else {
      ++i;
    }
  }
  // Destroy handlers may ask for more destruction: keep going until nothing is left.
  while (!pendingDestroys_.empty()) {
    // Each round works on its own list, because destroy handlers append to pendingDestroys_
    // meanwhile.
    auto batch = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (auto& life : batch) {
      Object* o = life->object;
      // Already gone, for instance a child that was queued after its parent and went with it.
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
  }
}

void World::DestroyComponentNow(Component* c) {
  // A transform cannot be removed alone; it goes with its game object.
  if (dynamic_cast<Transform*>(c)) return;
  c->destroyRequested_ = true;
  ActivityChanged();
  Routines::StopAll(c);
  DisableComponent(c);
  // OnDestroy is owed only to components whose Awake has run.
  if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  GameObject* go = c->gameObject();
  Routines::Collect();
  auto& v = go->components_;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->get() == c) {
      // Held here until the end of the block, since the count and the change record below still
      // read the component.
      std::unique_ptr<Component> owned = std::move(*it);
      v.erase(it);
      // The object counts its components still waiting for Start, and RunStart passes over objects
      // whose count is 0, so the count must stay exact.
      if (!owned->started_) --go->unstarted_;
      go->Forget();
      StructureChangedBy(*owned);
      break;
    }
}

namespace {
// The lists one DestroyNow works with, kept from call to call: tearing a scene down destroys
// hundreds of subtrees, and fresh lists of their size each time cost the allocator more than the
// work they hold. A destroy handler may destroy again, hence one set per depth.
struct DestroyLists {
  std::vector<std::shared_ptr<Life>> lives;
  std::vector<Scene*> from;
  std::vector<std::unique_ptr<GameObject>> taken;
  std::vector<std::unique_ptr<GameObject>> owned;
};
// Held by pointer, so that a nested call which makes this vector grow does not move the lists an
// outer call is using.
std::vector<std::unique_ptr<DestroyLists>> g_destroyLists;
size_t g_destroyDepth = 0;
// Takes the set of this depth; on leaving, empties it as the call's own lists would have gone
// (the last made first) and gives the depth back.
struct DestroyListsInUse {
  DestroyLists& lists;
  DestroyListsInUse() : lists(Take()) {}
  ~DestroyListsInUse() {
    lists.owned.clear();
    lists.taken.clear();
    lists.from.clear();
    lists.lives.clear();
    --g_destroyDepth;
  }
  static DestroyLists& Take() {
    // The first call to reach this depth makes the set; later ones use it again.
    if (g_destroyDepth == g_destroyLists.size()) g_destroyLists.push_back(std::make_unique<DestroyLists>());
    return *g_destroyLists[g_destroyDepth++];
  }
};
}  // namespace

// Works in stages over the whole subtree: mark, disable, call OnDestroy, tell the systems, unlink,
// then free. Handlers may destroy parts of it on the way, hence the check of each Life.
void World::DestroyNow(GameObject* go) {
  auto subtree = go->Subtree(true);
  const DestroyListsInUse inUse;
  std::vector<std::shared_ptr<Life>>& lives = inUse.lists.lives;
  lives.reserve(subtree.size());
  for (auto* m : subtree) {
    // Everything is marked before the first hook, so handlers see the whole subtree as going.
    m->destroyRequested_ = true;
    lives.push_back(m->life());
    for (auto& c : m->components_) c->destroyRequested_ = true;
  }
  ActivityChanged();
  for (size_t i = 0; i < subtree.size(); ++i) {
    if (!lives[i]->object) continue;
    for (size_t k = 0; k < subtree[i]->components_.size(); ++k) {
      Component* c = subtree[i]->components_[k].get();
      Routines::StopAll(c);
      DisableComponent(c);
    }
  }
  // A separate pass: except where a handler destroys more itself, every OnDisable in the subtree
  // comes before the first OnDestroy.
  for (size_t i = 0; i < subtree.size(); ++i) {
    if (!lives[i]->object) continue;
    for (size_t k = 0; k < subtree[i]->components_.size(); ++k) {
      Component* c = subtree[i]->components_[k].get();
      if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  // A handler has destroyed the root itself, and that nested call has already taken the subtree.
  if (!lives[0]->object) return;
  for (size_t i = 0; i < subtree.size(); ++i)
    if (lives[i]->object)
      for (System* s : Run::systems()) s->OnObjectDestroyed(subtree[i]);
  Routines::Collect();
  // Only the root is cut from its parent here; links inside the subtree last until just before the
  // objects are freed.
  if (Transform* p = go->transform()->parent_) {
    auto& ch = p->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), go->transform()), ch.end());
    go->transform()->parent_ = nullptr;
    TreeChanged();
  }
  // The subtree leaves its scenes' lists in one walk of each list (a search and a shift of the
  // list for each object made tearing a scene down quadratic in its size).
  std::vector<Scene*>& from = inUse.lists.from;
  for (size_t i = 0; i < subtree.size(); ++i) {
    if (!lives[i]->object) continue;
    GameObject* m = subtree[i];
    // The place in the subtree plus one, so that 0 can mean staying: the third object gets 3 and
    // lands in taken[2].
    m->leaving_ = static_cast<std::uint32_t>(i + 1);
    if (std::find(from.begin(), from.end(), m->scene_) == from.end()) from.push_back(m->scene_);
  }
  std::vector<std::unique_ptr<GameObject>>& taken = inUse.lists.taken;
  taken.resize(subtree.size());
  for (Scene* s : from) {
    auto& v = s->objects_;
    // Those that stay close up in their old order. With B and C leaving A, B, C, D, A keeps slot
    // 0, D moves to slot 1 and the last two slots are erased.
    size_t kept = 0;
    for (size_t r = 0; r < v.size(); ++r) {
      if (const std::uint32_t at = v[r]->leaving_) {
        taken[at - 1] = std::move(v[r]);
        continue;
      }
      if (kept != r) v[kept] = std::move(v[r]);
      ++kept;
    }
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(kept), v.end());
  }
  for (size_t i = 0; i < subtree.size(); ++i)
    if (lives[i]->object) subtree[i]->leaving_ = 0;
  // Children first, so no object outlives the parent that points at it.
  std::vector<std::unique_ptr<GameObject>>& owned = inUse.lists.owned;
  owned.reserve(subtree.size());
  for (size_t i = subtree.size(); i-- > 0;) {
    // Empty where a handler had destroyed that object earlier.
    if (!taken[i]) continue;
    owned.push_back(std::move(taken[i]));
    // Recorded while the object still has its components, whose types and hooks are read.
    StructureChangedBy(*owned.back());
  }
  // All links go before the first object is freed, so none is left pointing at a freed relative.
  for (auto& o : owned) {
    o->transform_->children_.clear();
    o->transform_->parent_ = nullptr;
  }
  owned.clear();
}

void World::UnloadScene(Scene* scene) {
  auto roots = scene->GetRootGameObjects();
  std::vector<std::shared_ptr<Life>> lives;
  for (auto* r : roots) lives.push_back(r->life());
  // Destroying one root may take another with it, so each is checked first.
  for (size_t i = 0; i < roots.size(); ++i)
    if (lives[i]->object) DestroyNow(roots[i]);
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
    if (it->get() == scene) {
      // Objects made by destroy handlers into this scene go with it.
      while (!scene->objects_.empty()) DestroyNow(scene->objects_.back()->transform()->root()->gameObject());
      // Both pointers are cleared before the scene they point to is freed.
      if (active_ == scene) active_ = nullptr;
      if (persistent_ == scene) persistent_ = nullptr;
      scenes_.erase(it);
      StructureChanged();
      break;
    }
}

std::vector<Component*> World::SnapshotComponents() const {
  std::vector<Component*> out;
  for (auto& s : scenes_)
    for (auto& go : s->objects_)
      for (auto& c : go->components_) out.push_back(c.get());
  return out;
}

namespace {
// Asked right before each call, not when the list is made: a component disabled by an earlier one
// in the same phase misses its turn. Before its Start it gets no phase hooks.
bool Runnable(Component* c) {
  return c->enabled() && c->started() && !c->destroyRequested() && c->gameObject()->activeInHierarchy();
}

// The phases' copies are made in one buffer that each phase hands back when done (a phase run
// inside another one finds none and makes its own), so a frame allocates nothing for them.
std::vector<Component*> g_phaseBuffer;
}  // namespace

// A phase works on a copy, so that what its calls add or destroy shows only from the next phase.
void World::RunHooks(PhaseList& phase, std::uint8_t hook, const char* name, void (Component::*call)()) {
  // The list is gathered again only if a component with this hook came or went. Adding one that
  // has just Update leaves the LateUpdate list as it is.
  if (phase.version != structureVersion_) {
    // Components without this hook coming or going leave the list as it is.
    if (!ChangedOnlyBy(phase.version, [hook](const std::type_info&, std::uint8_t hooks) { return !(hooks & hook); })) {
      phase.list.clear();
      for (auto& s : scenes_)
        for (auto& go : s->objects_)
          for (auto& c : go->components_)
            if (c->hooks_ & hook) phase.list.push_back(c.get());
    }
    // Moved on even when the list was kept, so the same changes are not looked through again next
    // time.
    phase.version = structureVersion_;
  }
  std::vector<Component*> copy = std::move(g_phaseBuffer);
  copy.assign(phase.list.begin(), phase.list.end());
  for (Component* c : copy)
    if (Runnable(c)) SafeCall(c, name, [c, call] { (c->*call)(); });
  g_phaseBuffer = std::move(copy);
}

// Gives each waiting component its one Start, at most one pass for each value of Now(). Components
// made by a Start wait for a later pass.
void World::RunStart() {
  if (unstarted_.version != structureVersion_) {
    unstarted_.list.clear();
    for (auto& s : scenes_)
      for (auto& go : s->objects_)
        if (go->unstarted_ > 0)
          for (auto& c : go->components_)
            if (!c->started_) unstarted_.list.push_back(c.get());
    unstarted_.version = structureVersion_;
  }
  if (unstarted_.list.empty() || lastStartPass_ == Now()) return;
  lastStartPass_ = Now();
  // Only this pass changes the list (a structure change leaves it to the next pass to gather
  // again), so a Start that makes or destroys things leaves the walk over it as it was.
  const std::vector<Component*>& batch = unstarted_.list;
  bool anyStarted = false;
  for (size_t i = 0, n = batch.size(); i < n; ++i) {
    Component* c = batch[i];
    // Those not yet awake or enabled are passed over but stay listed for a later pass.
    if (c->started_ || !c->awoken_ || !c->enabled_ || c->destroyRequested()) continue;
    if (!c->gameObject()->activeInHierarchy()) continue;
    c->started_ = true;
    --c->gameObject()->unstarted_;
    anyStarted = true;
    SafeCall(c, "Start", [c] { c->Start(); });
  }
  // After a structure change the list may hold freed components, so it is left to be gathered anew
  // instead of being read here.
  if (anyStarted && unstarted_.version == structureVersion_)
    std::erase_if(unstarted_.list, [](Component* c) { return c->started_; });
}

void World::RunFixedUpdate() { RunHooks(fixedUpdates_, Component::kFixedUpdateHook, "FixedUpdate", &Component::FixedUpdate); }

void World::RunUpdate() { RunHooks(updates_, Component::kUpdateHook, "Update", &Component::Update); }

void World::RunLateUpdate() { RunHooks(lateUpdates_, Component::kLateUpdateHook, "LateUpdate", &Component::LateUpdate); }

void World::RunDelayedCalls() {
  const double now = Time::timeAsDouble();
  // The size is read on each turn, so a call added by a method is looked at in this same pass.
  for (size_t i = 0; i < delayedCalls_.size(); ++i) {
    auto& d = delayedCalls_[i];
    if (d.cancelled || !d.life->object || d.next > now) continue;
    Component* host = d.host;
    // Host and method are copied, and the entry is brought up to date before the call, because the
    // method may add delayed calls and so move the entries.
    std::string method = d.method;
    // The next time counts from the due time, not from now, so the rhythm holds: due at 1.0 with
    // interval 0.5 and run at 1.02, it is next due at 1.5. An interval of 0 or less repeats each
    // frame.
    if (d.repeat)
      d.next += d.interval > 0 ? d.interval : Time::deltaTime();
    else
      d.cancelled = true;
    if (!host->CallMethod(method))
      Log::Warning(fmt::format("Trying to Invoke method: {}.{} couldn't be called.", host->ClassName(), method));
  }
  // Removal waits until the walk is over, so the indices above stay right.
  std::erase_if(delayedCalls_, [](const DelayedCall& d) { return d.cancelled || !d.life->object; });
}

// Components hear of the quit while everything still stands; only then are waiting destructions
// carried out and the scenes unloaded.
void World::ApplicationQuit() {
  for (Component* c : SnapshotComponents())
    if (c->awoken_ && !c->destroyRequested()) SafeCall(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  FlushDestroys();
  // Scenes go last first, the persistent one at the very end.
  while (!scenes_.empty()) {
    Scene* victim = nullptr;
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
      if (!(*it)->persistent_) {
        victim = it->get();
        break;
      }
    // Only persistent scenes are left.
    if (!victim) victim = scenes_.back().get();
    UnloadScene(victim);
    FlushDestroys();
  }
}

void World::Clear() {
  // Quiet: no hooks run, but routine frames go before the objects they point into.
  Routines::Clear();
  for (auto& s : scenes_)
    for (auto& go : s->objects_) {
      go->destroyRequested_ = true;
      for (auto& c : go->components_) c->destroyRequested_ = true;
    }
  ActivityChanged();
  for (auto& s : scenes_)
    for (auto& go : s->objects_) {
      // Links are cut first, since clearing the scenes does not free children before their
      // parents.
      go->transform_->children_.clear();
      go->transform_->parent_ = nullptr;
    }
  scenes_.clear();
  StructureChanged();
  TreeChanged();
  // These pointed into the scenes just freed.
  active_ = nullptr;
  persistent_ = nullptr;
  // An unfinished build is dropped too, so the next BeginBuild starts from depth 0.
  buildTargets_.clear();
  buildDepth_ = 0;
  pendingBuild_.clear();
  delayedDestroys_.clear();
  pendingDestroys_.clear();
  delayedCalls_.clear();
}

}  // namespace engine

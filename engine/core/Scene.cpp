/*
 * Keeps a table of scene builders by name and a queue of asked-for loads, and turns each load into
 * calls on World. LoadScene and LoadSceneAsync only add to the queue; ApplyPendingLoads takes out
 * what is due and hands it to Build, which LoadSceneNow calls directly. The free functions at the
 * end pass persistence and destruction on to World, which owns the scenes.
 */
#include "engine/core/Scene.h"

#include <fmt/format.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Run.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (!go->transform()->parent()) out.push_back(go.get());
  return out;
}

namespace {
// The table is made on first call, so a registration from another file's static initialiser finds
// it ready. The map's sorting gives RegisteredNames its order.
std::map<std::string, SceneManager::Builder>& Builders() {
  static std::map<std::string, SceneManager::Builder> b;
  return b;
}
// A direct load has no op and a notBeforeFrame of 0, which makes it due at the next
// ApplyPendingLoads.
struct PendingLoad {
  std::string name;
  LoadSceneMode mode;
  std::shared_ptr<AsyncOperation> op;
  long long notBeforeFrame;
};
std::vector<PendingLoad>& Pending() {
  static std::vector<PendingLoad> p;
  return p;
}
// A reset drops waiting loads only; the registered builders stay.
const bool g_reset = Run::OnReset([] { Pending().clear(); });

bool Known(const std::string& name) {
  if (Builders().count(name)) return true;
  Log::Error(fmt::format("Scene '{}' couldn't be loaded because it has not been added to the build settings", name));
  return false;
}

// A single load first clears every scene but the persistent one; an additive load leaves them all
// standing.
void Build(const std::string& name, LoadSceneMode mode) {
  World& w = World::Get();
  if (mode == LoadSceneMode::Single) {
    // The victims are listed first because UnloadScene erases from the list being walked.
    std::vector<Scene*> victims;
    for (auto& s : w.scenes())
      if (!s->isPersistent()) victims.push_back(s.get());
    for (Scene* s : victims) w.UnloadScene(s);
    w.FlushDestroys();
  }
  Scene* scene = w.AddScene(name);
  if (mode == LoadSceneMode::Single || !w.activeScene()) w.set_activeScene(scene);
  // The builder is copied, so a registration made while it runs cannot replace the function under
  // it.
  auto builder = Builders()[name];
  // Objects made between these calls go into the new scene, and their Awake waits for EndBuild,
  // when the whole scene stands.
  w.BeginBuild(scene);
  SafeCall(nullptr, "SceneBuilder", builder);
  w.EndBuild();
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return Builders().count(name) > 0; }
void SceneManager::ClearRegistrations() { Builders().clear(); }

std::vector<std::string> SceneManager::RegisteredNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : Builders()) names.push_back(name);
  return names;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!Known(name)) return;
  Pending().push_back({name, mode, nullptr, 0});
}

// Returns null for an unknown name. Asked for inside frame 10, the load is due in frame 11; asked
// for between frames 10 and 11, in frame 12.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (!Known(name)) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
    // A request between frames belongs to the frame that comes next.
  Pending().push_back({name, mode, op, Time::frameCount() + (Loop::inFrame() ? 1 : 2)});
  return op;
}

void SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  if (!Known(name)) return;
  Build(name, mode);
}

void SceneManager::ApplyPendingLoads() {
  auto& pending = Pending();
  const long long frame = Time::frameCount();
  std::vector<PendingLoad> due, later;
  for (auto& p : pending) (p.notBeforeFrame <= frame ? due : later).push_back(std::move(p));
  // The queue is put back before any Build, so loads asked for by a builder or a hook join it and
  // wait for the next call.
  pending = std::move(later);
  for (auto& p : due) {
    Build(p.name, p.mode);
    if (p.op) {
      // The operation is marked done before its handlers run, and they find the scene already
      // built.
      p.op->progress = 1.f;
      p.op->isDone = true;
      p.op->completed.Invoke();
    }
  }
}

bool SceneManager::hasPendingLoads() { return !Pending().empty(); }

Scene* SceneManager::GetActiveScene() { return World::Get().activeScene(); }

Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (auto& s : World::Get().scenes())
    if (s->name() == name) return s.get();
  return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(World::Get().scenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& s = World::Get().scenes();
  return index >= 0 && index < static_cast<int>(s.size()) ? s[static_cast<size_t>(index)].get() : nullptr;
}

// Becomes active even when another scene already is, unlike a scene from a plain AddScene.
Scene* SceneManager::CreateScene(const std::string& name) {
  Scene* s = World::Get().AddScene(name);
  World::Get().set_activeScene(s);
  return s;
}

void DontDestroyOnLoad(GameObject* go) {
  if (!IsAlive(go)) return;
  if (go->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  World& w = World::Get();
  w.MoveToScene(go, w.persistentScene());
}

void Destroy(Object* obj, float delay) { World::Get().RequestDestroy(obj, delay); }

// Does its work within the call, hooks included, instead of waiting for FlushDestroys.
void DestroyImmediate(Object* obj) {
  if (!IsAlive(obj)) return;
  if (auto* go = dynamic_cast<GameObject*>(obj))
    World::Get().DestroyNow(go);
  else if (auto* c = dynamic_cast<Component*>(obj))
    World::Get().DestroyComponentNow(c);
}

}  // namespace engine

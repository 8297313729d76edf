/*
 * Creates game objects, hands them to the world, and answers questions about their components,
 * active state and descendants. Two caches must be kept honest. Remembered component lookups are
 * dropped with Forget whenever components_ changes. The active flag holds only while its stamp
 * equals the world's hierarchy stamp, so a change of activeSelf_ must be followed by
 * World::HierarchyChanged.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject* detail::ParentObject(const GameObject* go) {
  Transform* p = go->transform()->parent();
  return p ? p->gameObject() : nullptr;
}

GameObject::GameObject(std::string name) : Object(std::move(name)), transform_(std::make_unique<Transform>()) {
  transform_->gameObject_ = this;
  transform_->awoken_ = true;
}

GameObject::~GameObject() {
  // Components go before the transform, in reverse order of addition.
  while (!components_.empty()) {
    // A component's destructor may look up others on this object and refill the memo, so it is
    // cleared before each removal, not just once.
    Forget();
    components_.pop_back();
  }
  Forget();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  World& w = World::Get();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  Scene* scene = parent ? parent->gameObject()->scene() : w.TargetSceneForNewObjects();
  // Ownership passes to the world here; go stays usable as a plain pointer.
  w.Register(std::move(owned), scene);
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

bool GameObject::WorkOutActiveInHierarchy() const {
  const Transform* parent = transform_->parent();
  // The parent's answer comes from its own cache or the same climb, so one call can refresh a
  // chain of ancestors.
  activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
  activeStamp_ = World::hierarchyStamp();
  return activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Read before the flag changes, while the old answer can still be had. Under an inactive parent
  // both was and now are false, so the world is told nothing.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  World::HierarchyChanged();
  const bool now = activeInHierarchy();
  if (was == now || pendingBuild_) return;
  if (now)
    World::Get().Activated(this);
  else
    World::Get().Deactivated(this);
}

void GameObject::set_layer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::SetLayerRecursively(int layer) {
  for (GameObject* go : Subtree(true)) go->set_layer(layer);
}

const std::type_info& detail::TransformType() { return typeid(Transform); }

void GameObject::SetHooks(Component* c, std::uint8_t hooks) { c->hooks_ = hooks; }

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  ++unstarted_;
  // Misses are remembered too: a stored null for this type would hide the new component.
  Forget();
  World::StructureChangedBy(*raw);
  World::Get().OnComponentAdded(raw);
}

void GameObject::SendMessage(const std::string& method) {
  auto life = this->life();
  for (size_t i = 0; i < components_.size() && life->object; ++i) components_[i]->CallMethod(method);
}

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
  World::Get().ForEachObject([&](GameObject* go) {
    if (!found && go->name() == name && go->activeInHierarchy() && !go->destroyRequested()) found = go;
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  World::Get().ForEachObject([&](GameObject* go) {
    if (!found && go->tag_ == tag && go->activeInHierarchy() && !go->destroyRequested()) found = go;
  });
  return found;
}

std::vector<GameObject*> GameObject::Subtree(bool includeInactive) const {
  std::vector<GameObject*> out;
  std::vector<const Transform*> stack{transform_.get()};
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    // Skipping a child here drops its whole branch, since its children are never pushed. The
    // starting object is listed even when inactive.
    if (!includeInactive && go != this && !go->activeSelf_) continue;
    out.push_back(go);
    // Pushed last to first, so that with children A and B, A and its descendants come out before
    // B.
    for (size_t i = t->children_.size(); i-- > 0;) stack.push_back(t->children_[i]);
  }
  return out;
}

}  // namespace engine

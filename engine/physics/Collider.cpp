/*
 * Keeps a collider listed in the physics world while it is enabled, and finds the body that moves
 * it. OnEnable sets registered_ and OnDisable clears it, so the destructor removes only a collider
 * still listed.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  if (registered_)
    if (auto* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!gameObject()) return nullptr;
  // A change in either stamp can alter the answer, so the search runs again; a null result is
  // remembered too.
  if (bodyStructure_ != World::structureVersion() || bodyHierarchy_ != World::hierarchyStamp()) {
    attachedBody_ = gameObject()->GetComponentInParent<Rigidbody>();
    bodyStructure_ = World::structureVersion();
    bodyHierarchy_ = World::hierarchyStamp();
  }
  return attachedBody_;
}

Vector3 Collider::WorldCenter() const { return transform()->TransformPoint(center); }

void Collider::OnEnable() {
  PhysicsWorld::Get().AddCollider(this);
  registered_ = true;
}

void Collider::OnDisable() {
  if (registered_)
    if (auto* w = PhysicsWorld::Find()) w->RemoveCollider(this);
  registered_ = false;
}

}  // namespace engine

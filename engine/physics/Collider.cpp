#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  if (registered_)
    if (auto* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr; }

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

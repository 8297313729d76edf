/*
 * Holds what game code asks of a body and hands it to Bullet once a Bullet body exists. Velocity
 * changes reach that body at once, while steady forces and moves wait in pending fields for the
 * next step. Enabling registers the component with the physics world, and registered_ keeps
 * disabling followed by destruction from removing it twice.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 Gl(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
}  // namespace

Rigidbody::~Rigidbody() {
  if (registered_)
    if (auto* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Get().AddBody(this);
  registered_ = true;
}

void Rigidbody::OnDisable() {
  if (registered_)
    if (auto* w = PhysicsWorld::Find()) w->RemoveBody(this);
  registered_ = false;
}

void Rigidbody::set_freezeRotation(bool on) {
  auto bits = static_cast<std::uint32_t>(constraints);
  const auto rot = static_cast<std::uint32_t>(RigidbodyConstraints::FreezeRotation);
  constraints = static_cast<RigidbodyConstraints>(on ? bits | rot : bits & ~rot);
}

Vector3 Rigidbody::velocity() const { return body_ ? Gl(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::set_velocity(const Vector3& v) {
  // Stored even without a Bullet body, so velocity() can return it until one exists.
  pendingVelocity_ = v;
  if (body_ && !isKinematic) {
    body_->setLinearVelocity(Bt(v));
    // Bullet does not move a sleeping body, so the new velocity needs it awake.
    body_->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const { return body_ ? Gl(body_->getAngularVelocity()) : Vector3(0); }

Vector3 Rigidbody::position() const { return pendingMove_ ? *pendingMove_ : transform()->position(); }

void Rigidbody::MovePosition(const Vector3& p) { pendingMove_ = p; }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic) return;
  // Keeps the impulse division away from zero.
  const float m = mass > 0.f ? mass : 1.f;
  switch (mode) {
    case ForceMode::Impulse: set_velocity(velocity() + force / m); break;
    case ForceMode::VelocityChange: set_velocity(velocity() + force); break;
    case ForceMode::Force: pendingForce_ += force; break;
    // Stored as a force: acceleration 3 on mass 2 adds 6.
    case ForceMode::Acceleration: pendingForce_ += force * m; break;
  }
}

}  // namespace engine

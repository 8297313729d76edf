/*
 * Holds the layer collision matrix and gravity, and hands casts and transform syncs to the physics
 * world. The settings live in one static object outside the world, so they can be read and set
 * without one. Matrix edits are announced through NoteMatrixChanged, and gravity is pushed on if a
 * world exists.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Run.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr Vector3 kEarthGravity{0.f, -9.81f, 0.f};
struct Settings {
  std::array<std::uint32_t, 32> masks;
  Vector3 gravity = kEarthGravity;
  // With every bit set, all layers touch each other until a pair is ignored.
  Settings() { masks.fill(0xFFFFFFFFu); }
};
Settings& S() {
  static Settings s;
  return s;
}
// Registered during static initialisation; the callback restores the defaults and announces the
// matrix change.
const bool g_resetRegistered = Run::OnReset([] {
  S() = Settings();
  PhysicsWorld::NoteMatrixChanged();
});
}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask) {
  (void)g_resetRegistered;
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, mask.value, hit);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask) {
  return PhysicsWorld::Get().SphereCast(origin, radius, direction, maxDistance, mask.value, hit);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  auto& m = S().masks;
  // Both rows change together to keep the matrix symmetric, so GetIgnoreLayerCollision can read
  // just one. Ignoring 3 and 5 clears layer 5 in row 3 and layer 3 in row 5.
  if (ignore) {
    m[static_cast<size_t>(a)] &= ~LayerMask::Bit(b);
    m[static_cast<size_t>(b)] &= ~LayerMask::Bit(a);
  } else {
    m[static_cast<size_t>(a)] |= LayerMask::Bit(b);
    m[static_cast<size_t>(b)] |= LayerMask::Bit(a);
  }
  PhysicsWorld::NoteMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (S().masks[static_cast<size_t>(a)] & LayerMask::Bit(b)) == 0;
}

std::uint32_t Physics::CollisionMask(int layer) {
  // A layer outside 0 to 31 gets an empty mask and so touches nothing.
  return layer >= 0 && layer < 32 ? S().masks[static_cast<size_t>(layer)] : 0u;
}

Vector3 Physics::gravity() { return S().gravity; }

void Physics::set_gravity(const Vector3& g) {
  S().gravity = g;
  if (auto* w = PhysicsWorld::Find()) w->SetGravity(g);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(true); }

}  // namespace engine

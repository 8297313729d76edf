#pragma once
#include <cstdint>
#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// The result of a ray or a sphere cast.
struct RaycastHit {
  Vector3 point{0};   // on the surface hit
  Vector3 normal{0};  // of the surface hit
  float distance = 0; // along the direction, from the origin to the ray's (or sphere centre's) stop
  Collider* collider = nullptr;
  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

// Queries of the physics world and its project settings. Casts and rays never hit triggers, and
// they see objects moved by their transform at once, without waiting for a physics step.
class Physics {
 public:
  Physics() = delete;
  static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
  static constexpr std::uint32_t IgnoreRaycastLayer = 2;
  static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The closest solid collider on the ray within maxDistance.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, LayerMask mask = LayerMask(DefaultRaycastLayers));
  // The closest solid collider a sphere meets when swept along direction. Colliders the sphere is
  // already sunk into at its start are not reported (one it only grazes is).
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = Infinity, LayerMask mask = LayerMask(DefaultRaycastLayers));

  // The layer collision matrix: pairs that ignore each other neither touch nor report.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // The layers that layer touches.
  static std::uint32_t CollisionMask(int layer);

  static Vector3 gravity();
  static void set_gravity(const Vector3& g);

  // Pushes transform changes into the physics world now (queries do it themselves).
  static void SyncTransforms();
};

}  // namespace engine

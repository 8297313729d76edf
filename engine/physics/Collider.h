#pragma once
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody;

// What the physics world needs to build a collider's shape; compared to rebuild on change.
struct ShapeDescription {
  enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
  Vector3 size{1};       // box: full size in world units
  float radius = 0.5f;   // sphere, capsule: world radius
  float height = 2.f;    // capsule: world height including both caps
  int direction = 1;     // capsule: 0 x, 1 y, 2 z
  Vector3 offset{0};     // local centre in world units (scale applied, rotation not)
  bool operator==(const ShapeDescription&) const = default;
};

// The collider's own numbers its description is worked out from, besides its transform's scale,
// kept bit for bit: while they and the transform stay as they were, so does the description, and
// the physics world need not work it out again to see that nothing changed.
struct ShapeInputs {
  std::array<std::uint32_t, 8> bits{};
  void Put(int slot, float v) { std::memcpy(&bits[static_cast<size_t>(slot)], &v, sizeof v); }
  void Put(int slot, int v) { bits[static_cast<size_t>(slot)] = static_cast<std::uint32_t>(v); }
  void Put(int slot, const Vector3& v) {
    for (int i = 0; i < 3; ++i) Put(slot + i, v[i]);
  }
  bool operator==(const ShapeInputs&) const = default;
};

// A collision shape on an object: solid (other shapes bounce off it, casts hit it) or a trigger
// (only reports overlaps). Without a body on its object it is static, moved only by its transform.
class Collider : public Component {
 public:
  Collider() = default;
  ~Collider() override;

  // Triggers report overlaps, never block, and are never hit by casts or rays.
  bool isTrigger = false;
  // The shape's centre in the object's local space.
  Vector3 center{0};

  // World-space axis-aligned bounds of the shape.
  virtual Bounds bounds() const = 0;
  // The point of the shape nearest to p; p itself when p lies inside.
  virtual Vector3 ClosestPoint(const Vector3& p) const = 0;
  // The body that moves this collider: one on its own object or a parent, else none. Remembered
  // until an object or component comes or goes or the hierarchy changes.
  Rigidbody* attachedRigidbody() const;

  // The shape in world units, for the physics world.
  virtual ShapeDescription Describe() const = 0;
  // Every field of the collider that Describe() reads.
  virtual ShapeInputs Inputs() const = 0;
  // The shape's centre in world space.
  Vector3 WorldCenter() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool registered_ = false;
  mutable Rigidbody* attachedBody_ = nullptr;
  mutable std::uint64_t bodyStructure_ = 0;
  mutable std::uint64_t bodyHierarchy_ = 0;
};

}  // namespace engine

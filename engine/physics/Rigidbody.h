#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace engine {

// Axes a body may not move or turn along.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = 0x7Eu,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

// How AddForce changes a body's velocity.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Makes its object a simulated body. Its shape is the first enabled solid collider on the same
// object; a body without one is not simulated. A kinematic body is moved only by its transform
// and by MovePosition, and pushes dynamic bodies without being pushed.
class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  float mass = 1.f;
  bool useGravity = true;
  bool isKinematic = false;
  // Surface friction of the body's shape, 0 slides freely.
  float friction = 0.5f;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  bool freezeRotation() const { return HasFlag(constraints, RigidbodyConstraints::FreezeRotation); }
  void set_freezeRotation(bool on);

  Vector3 velocity() const;
  void set_velocity(const Vector3& v);
  Vector3 angularVelocity() const;
  // The body's position as the simulation holds it (the transform's until the first step).
  Vector3 position() const;
  // Moves the body to p at the next physics step.
  void MovePosition(const Vector3& p);
  // Impulse and VelocityChange act at once; Force and Acceleration over the next step.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  btRigidBody* body_ = nullptr;  // owned by the physics world while simulated
  Vector3 pendingVelocity_{0};
  Vector3 pendingForce_{0};      // world force of the next step (newtons)
  std::optional<Vector3> pendingMove_;
  bool registered_ = false;
};

}  // namespace engine

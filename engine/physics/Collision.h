#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point of a solid contact, on the other collider's surface.
struct ContactPoint {
  Vector3 point{0};
  // Points from the other collider towards the one being told.
  Vector3 normal{0, 1, 0};
  // Negative while the shapes overlap.
  float separation = 0.f;
};

// What a collision notice tells a component: the other side and how they touch.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  Vector3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;
};

}  // namespace engine

#pragma once
#include "engine/physics/Collision.h"

namespace engine {

class Collider;

// Mixed into a component that wants the physics step's contact notices for the colliders of its
// object (and of the objects whose body it is). Each notice comes once per fixed step:
// enter on the first step two shapes touch, stay on every later one, exit on the first step
// they no longer do. A collider that is disabled, deactivated or destroyed while touching
// raises no exit.
class ContactHandler {
 public:
  virtual ~ContactHandler() = default;
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace engine

/*
 * Filters physics callbacks by tag. Each handler hands the other object to Passes and, if its tag
 * is listed, invokes the matching event with the argument it received, so listeners run inside the
 * physics callback itself.
 */
#include "rally/ColliderDetector.h"

#include <algorithm>

#include "engine/core/GameObject.h"

engine::Collider* ColliderDetector::Collider() {
  if (!_collider) _collider = GetComponent<engine::Collider>();
  return _collider.get();
}

bool ColliderDetector::Passes(const engine::GameObject* other) const {
  if (!other) return false;
  // The whole tag must be equal, case included: a list holding "Ball" rejects "ball".
  return std::find(tagsToDetect.begin(), tagsToDetect.end(), other->tag()) != tagsToDetect.end();
}

void ColliderDetector::OnCollisionEnter(const engine::Collision& c) {
  if (Passes(c.gameObject)) onCollisionEnter.Invoke(c);
}
void ColliderDetector::OnCollisionStay(const engine::Collision& c) {
  if (Passes(c.gameObject)) onCollisionStay.Invoke(c);
}
void ColliderDetector::OnCollisionExit(const engine::Collision& c) {
  if (Passes(c.gameObject)) onCollisionExit.Invoke(c);
}
void ColliderDetector::OnTriggerEnter(engine::Collider* other) {
  // The null test comes first because gameObject() is read through the pointer.
  if (other && Passes(other->gameObject())) onTriggerEnter.Invoke(other);
}
void ColliderDetector::OnTriggerStay(engine::Collider* other) {
  if (other && Passes(other->gameObject())) onTriggerStay.Invoke(other);
}
void ColliderDetector::OnTriggerExit(engine::Collider* other) {
  if (other && Passes(other->gameObject())) onTriggerExit.Invoke(other);
}

#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactHandler.h"

// Passes the physics notices of its object's collider on as events, for the objects whose tag
// is listed: the hit zones, the Lucky Shot round and its targets listen here.
class ColliderDetector : public engine::Behaviour, public engine::ContactHandler {
 public:
  ColliderDetector() = default;

  // Exact tags that pass; an empty list lets nothing through.
  std::vector<std::string> tagsToDetect;
  engine::Event<const engine::Collision&> onCollisionEnter;
  engine::Event<const engine::Collision&> onCollisionStay;
  engine::Event<const engine::Collision&> onCollisionExit;
  engine::Event<engine::Collider*> onTriggerEnter;
  engine::Event<engine::Collider*> onTriggerStay;
  engine::Event<engine::Collider*> onTriggerExit;
  engine::Ref<engine::Collider> _collider;

  // The object's own collider, looked up again when unset or gone.
  engine::Collider* Collider();
  void set_Collider(engine::Collider* c) { _collider = c; }

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  bool Passes(const engine::GameObject* other) const;
};

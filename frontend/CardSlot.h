#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// A card place with its "available" and "unavailable" looks; the looks are switched by whoever
// lays the slots out.
class CardSlot : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> slotAvail;
  engine::Ref<engine::GameObject> slotUnavailable;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// An icon and a heading of a menu item; it has no behaviour of its own.
class GearItem : public engine::Behaviour {
 public:
  GearItem() = default;
  engine::Ref<engine::Image> iconImg;
  engine::Ref<engine::Text> headingText;
};

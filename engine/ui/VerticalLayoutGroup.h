#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Stacks its children from the top down.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

}  // namespace engine

#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lines its children up from the left.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

}  // namespace engine

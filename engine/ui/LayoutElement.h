#pragma once
#include "engine/core/Component.h"

namespace engine {

// Overrides the size a layout group gives an element (negative values leave the default).
class LayoutElement final : public Component {
 public:
  LayoutElement() = default;
  float preferredWidth = -1.f;
  float preferredHeight = -1.f;
  // Left out of its parent's layout.
  bool ignoreLayout = false;
};

}  // namespace engine

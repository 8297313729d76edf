#pragma once
#include "engine/core/Component.h"

namespace engine {

// Sizes its own rectangle to its content's preferred size along the chosen axes.
class ContentSizeFitter final : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  ContentSizeFitter() = default;
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine

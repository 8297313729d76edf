#pragma once
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

// The sun: a directional light shining along its object's forward axis.
class Light final : public Component {
 public:
  Light() = default;
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 1.f;
  bool shadows = true;
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

// The sun: a directional light shining along its object's forward axis.
class Light final : public Component {
 public:
  Light() = default;
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 1.f;
  bool shadows = true;
  // Where shadows are drawn: the shadow map covers this sphere (the field of play), so its
  // texels go where they are seen; casters outside it cast none.
  Vector3 shadowCentre{0};
  float shadowRadius = 34.f;
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"

namespace engine {

// Sends a short camera shake to every listening camera (one per paddle strike, for instance).
class ImpulseSource final : public Component {
 public:
  ImpulseSource() = default;
  // Metres of shake at the start, fading to 0 over the duration.
  float amplitude = 0.05f;
  float duration = 0.2f;
  void GenerateImpulse();
  void GenerateImpulse(float force);
};

}  // namespace engine

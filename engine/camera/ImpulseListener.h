#pragma once
#include "engine/core/Component.h"

namespace engine {

// Lets a virtual camera shake from impulses while it is live.
class ImpulseListener final : public Component {
 public:
  ImpulseListener() = default;
  float gain = 1.f;
};

}  // namespace engine

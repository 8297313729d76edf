#pragma once
#include "engine/render/Color.h"

namespace engine {

// Scene-wide lighting: the light that reaches every surface from all around.
class RenderSettings {
 public:
  static Color ambientLight();
  static void set_ambientLight(const Color& c);
};

}  // namespace engine

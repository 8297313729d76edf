#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A UI picture: a sprite tinted by the colour, or a plain colour rectangle without one.
class Image : public Graphic {
 public:
  Image() = default;
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Filled images show this fraction, from the left (or bottom).
  float fillAmount = 1.f;
  bool preserveAspect = false;
  // Rounded corners in reference pixels (the look of panels and buttons).
  float cornerRadius = 0.f;
  // Resizes the element to the sprite's size in texels.
  void SetNativeSize();
};

}  // namespace engine

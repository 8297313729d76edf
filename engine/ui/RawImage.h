#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A UI picture of a whole texture, such as a camera's render texture.
class RawImage final : public Graphic {
 public:
  RawImage() = default;
  std::shared_ptr<Texture> texture;
  Vector4 uvRect{0, 0, 1, 1};
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;

// The root of a UI tree drawn over the screen. It scales the reference resolution to the
// screen, matching its height (or width, or a blend).
class Canvas final : public Component {
 public:
  Canvas() = default;
  Vector2 referenceResolution{1920, 1080};
  // 0 matches the width, 1 the height.
  float matchWidthOrHeight = 1.f;
  // Higher draws on top and is hit first.
  int sortingOrder = 0;
  // The camera whose view the canvas overlays; kept for pointer mapping.
  Ref<Camera> worldCamera;

  // Screen pixels per reference pixel.
  float scaleFactor() const;
  // The canvas size in reference units (the reference height by the screen's aspect when
  // matching height).
  Vector2 referenceSize() const;
  // A canvas on an object with no canvas above it.
  bool isRootCanvas() const;
  void Awake() override;
};

}  // namespace engine

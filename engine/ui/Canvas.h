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
  // Over the screen, or a board in the 3D world (its rectangle's size in reference units, the
  // object's scale in metres per unit), drawn where the camera sees it.
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Vector2 referenceResolution{1920, 1080};
  // 0 matches the width, 1 the height.
  float matchWidthOrHeight = 1.f;
  // Higher draws on top and is hit first.
  int sortingOrder = 0;
  // The camera whose view the canvas overlays (kept for pointer mapping); a world canvas is seen
  // through it, or through the main camera when unset.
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

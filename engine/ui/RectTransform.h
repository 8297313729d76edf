#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// Where a UI element sits in its parent's rectangle: anchors (fractions of the parent), a pivot
// (fraction of itself), the pivot's offset from the anchors and the size beyond the anchors'
// span. Units are the canvas's reference pixels, y up. The object's Transform gives the
// hierarchy (sibling order = draw order) and the local scale about the pivot.
class RectTransform final : public Component {
 public:
  RectTransform() = default;
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};

  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void set_anchoredPosition(const Vector2& p) { anchoredPosition_ = p; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(const Vector2& s) { sizeDelta_ = s; }

  // The rectangle in its own space (origin at the pivot).
  Rect rect() const;
  // The rectangle on the screen, in pixels with the origin bottom-left.
  Rect ScreenRect() const;
  // Screen pixels per reference unit at this element (canvas scale times every local scale).
  float ScreenScale() const;
  // The rectangle in its root canvas's own units (origin at the canvas's pivot): where a board
  // in the world places it on its face.
  Rect CanvasRect() const;
  // The parent's element, or nullptr at a canvas root.
  RectTransform* parentRect() const;

  // One anchor point for both anchors, a pivot, a position and a size.
  void Place(const Vector2& anchor, const Vector2& pivotPoint, const Vector2& position, const Vector2& size);
  // Anchors spanning the parent with margins (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The element of an object, added when it has none.
  static RectTransform* Of(GameObject* go);

 private:
  struct Mapping {
    Vector2 offset{0};
    float scale = 1.f;
    Vector2 size{0};
    Vector2 pivot{0.5f};
  };
  Mapping Resolve(bool canvasSpace = false) const;
  Vector2 anchoredPosition_{0};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine

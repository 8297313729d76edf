#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

// Space kept free inside a layout group's rectangle.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Places its active children; the UI resolves layouts before every draw and hit test.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Places the children inside the group's rectangle.
  virtual void Arrange() = 0;
  // The size the children need along an axis (0 = x, 1 = y), padding included.
  virtual float PreferredSize(int axis) const = 0;

  // The children that take part: active, with a rectangle, not ignoring layout.
  std::vector<RectTransform*> LayoutChildren() const;
  // The size an element would like along an axis.
  static float PreferredSizeOf(const RectTransform* r, int axis);
  // Places a child by its top-left corner in the group's rectangle (y down from the top).
  static void SetChild(RectTransform* child, const Vector2& topLeft, const Vector2& size);
};

// A row or a column of children with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  void Arrange() override;
  float PreferredSize(int axis) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

 private:
  int axis_;  // 0 lays out along x, 1 along y (top to bottom)
};

}  // namespace engine

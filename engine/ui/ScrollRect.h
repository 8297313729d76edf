#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// Moves a content rectangle inside a viewport by dragging. The normalised positions run from 0
// (content's left or bottom edge at the viewport's) to 1 (right or top edge).
class ScrollRect final : public Component, public PointerHandler {
 public:
  ScrollRect() = default;
  Ref<RectTransform> content;
  // The visible window; the object's own rectangle when unset.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  UIEvent<Vector2> onValueChanged;

  float horizontalNormalizedPosition() const;
  void set_horizontalNormalizedPosition(float t);
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float t);

  void OnDrag(const PointerEventData& e) override;

 private:
  RectTransform* View() const;
  // Content size minus viewport size along an axis (0 when the content fits).
  float Slack(int axis) const;
};

}  // namespace engine

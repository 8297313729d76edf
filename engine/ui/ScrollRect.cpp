/*
 * Scrolls by moving the content's anchored position. Slack gives the distance it can travel, the
 * normalised getters and setters convert between that distance and 0 to 1, and OnDrag goes through
 * the setters, so dragging is clamped and notifies like a call from code.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The content is laid out from the viewport's top-left corner: x offset 0 shows its left edge,
// y offset 0 its top edge.
RectTransform* ScrollRect::View() const { return viewport ? viewport.get() : RectTransform::Of(gameObject()); }

float ScrollRect::Slack(int axis) const {
  if (!content) return 0.f;
  const float c = content->rect().size()[axis];
  const float v = View()->rect().size()[axis];
  return std::max(0.f, c - v);
}

float ScrollRect::horizontalNormalizedPosition() const {
  const float slack = Slack(0);
  return slack <= 0.f ? 0.f : math::Clamp01(-content->anchoredPosition().x / slack);
}

void ScrollRect::set_horizontalNormalizedPosition(float t) {
  if (!content) return;
  Vector2 p = content->anchoredPosition();
  p.x = -math::Clamp01(t) * Slack(0);
  if (p == content->anchoredPosition()) return;
  content->set_anchoredPosition(p);
  onValueChanged.Invoke(Vector2(horizontalNormalizedPosition(), verticalNormalizedPosition()));
}

float ScrollRect::verticalNormalizedPosition() const {
  const float slack = Slack(1);
  // Content that fits reads as 1, its top edge.
  return slack <= 0.f ? 1.f : math::Clamp01(1.f - content->anchoredPosition().y / slack);
}

void ScrollRect::set_verticalNormalizedPosition(float t) {
  if (!content) return;
  Vector2 p = content->anchoredPosition();
  // Runs backwards because y grows as the content moves up: with a slack of 300, 0.25 gives 225.
  p.y = (1.f - math::Clamp01(t)) * Slack(1);
  if (p == content->anchoredPosition()) return;
  content->set_anchoredPosition(p);
  onValueChanged.Invoke(Vector2(horizontalNormalizedPosition(), verticalNormalizedPosition()));
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!content) return;
  // Pointer movement is in pixels: 30 at scale 2 is 15 units, or 0.05 of a slack of 300. It is
  // subtracted so the content follows the pointer.
  const float scale = std::max(1e-6f, View()->ScreenScale());
  if (horizontal && Slack(0) > 0.f)
    set_horizontalNormalizedPosition(horizontalNormalizedPosition() - e.delta.x / scale / Slack(0));
  if (vertical && Slack(1) > 0.f)
    set_verticalNormalizedPosition(verticalNormalizedPosition() - e.delta.y / scale / Slack(1));
}

}  // namespace engine

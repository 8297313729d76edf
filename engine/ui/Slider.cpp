/*
 * Turns pointer positions into a value and places the fill and handle from it. Pointer input and
 * both value setters go through Clean, so what they store obeys the limits in force at that
 * moment.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clean(float v) const {
  if (!std::isfinite(v)) v = minValue;
  // Ordering the bounds here lets minValue exceed maxValue, which makes a slider that runs
  // backwards.
  v = math::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::set_value(float v) {
  v = Clean(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clean(v); }

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.f : math::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::set_normalizedValue(float t) { set_value(minValue + (maxValue - minValue) * math::Clamp01(t)); }

void Slider::SetFromPointer(const Vector2& p) {
  const Rect r = RectTransform::Of(gameObject())->ScreenRect();
  if (r.width <= 0) return;
  set_normalizedValue((p.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  const float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin = Vector2(0, 0);
    // The value is carried by the anchors: at t = 0.25 the fill covers the left quarter of its
    // parent, and the zero size and position add nothing to that.
    f->anchorMax = Vector2(t, 1);
    f->set_sizeDelta(Vector2(0));
    f->set_anchoredPosition(Vector2(0));
  }
  if (RectTransform* h = handleRect.get()) {
    h->anchorMin = h->anchorMax = Vector2(t, 0.5f);
    h->set_anchoredPosition(Vector2(0));
  }
}

}  // namespace engine

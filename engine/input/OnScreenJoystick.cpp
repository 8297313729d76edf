#include "engine/input/OnScreenJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void OnScreenJoystick::Track(const Vector2& screen) {
  RectTransform* r = RectTransform::Of(gameObject());
  const float scale = std::max(1e-6f, r->ScreenScale());
  Vector2 v = (screen - r->ScreenRect().center()) / (radius * scale);
  const float len = glm::length(v);
  if (len > 1.f) v /= len;
  value_ = len < deadZone ? Vector2(0) : v;
  if (RectTransform* h = handle.get()) h->set_anchoredPosition(value_ * radius);
}

void OnScreenJoystick::Reset() {
  value_ = Vector2(0);
  if (RectTransform* h = handle.get()) h->set_anchoredPosition(Vector2(0));
}

void OnScreenJoystick::OnPointerDown(const PointerEventData& e) { Track(e.position); }
void OnScreenJoystick::OnDrag(const PointerEventData& e) { Track(e.position); }
void OnScreenJoystick::OnPointerUp(const PointerEventData&) { Reset(); }
void OnScreenJoystick::OnDisable() { Reset(); }

}  // namespace engine

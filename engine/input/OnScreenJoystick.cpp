/*
 * Converts pointer positions into a stick vector and moves the handle to match, while release and
 * disable return both to zero. Every later change of value_ passes through SetValue, which keeps
 * the shared off-centre count exact.
 */
#include "engine/input/OnScreenJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
int g_offCentre = 0;
bool OffCentre(const Vector2& v) { return v.x != 0.f || v.y != 0.f; }
}  // namespace

int OnScreenJoystick::offCentreCount() { return g_offCentre; }

OnScreenJoystick::~OnScreenJoystick() {
  if (OffCentre(value_)) --g_offCentre;
}

void OnScreenJoystick::SetValue(const Vector2& v) {
  const bool was = OffCentre(value_);
  value_ = v;
  g_offCentre += static_cast<int>(OffCentre(value_)) - static_cast<int>(was);
}

void OnScreenJoystick::Track(const Vector2& screen) {
  RectTransform* r = RectTransform::Of(gameObject());
  const float scale = std::max(1e-6f, r->ScreenScale());
  // With radius 160 and scale 2, a 480 pixel drag gives length 1.5 and is cut to 1; a 16 pixel
  // drag gives 0.05, below the default dead zone, and becomes exactly 0.
  Vector2 v = (screen - r->ScreenRect().center()) / (radius * scale);
  const float len = glm::length(v);
  if (len > 1.f) v /= len;
  SetValue(len < deadZone ? Vector2(0) : v);
  if (RectTransform* h = handle.get()) h->set_anchoredPosition(value_ * radius);
}

void OnScreenJoystick::Reset() {
  SetValue(Vector2(0));
  if (RectTransform* h = handle.get()) h->set_anchoredPosition(Vector2(0));
}

void OnScreenJoystick::OnPointerDown(const PointerEventData& e) { Track(e.position); }
void OnScreenJoystick::OnDrag(const PointerEventData& e) { Track(e.position); }
void OnScreenJoystick::OnPointerUp(const PointerEventData&) { Reset(); }
void OnScreenJoystick::OnDisable() { Reset(); }

}  // namespace engine

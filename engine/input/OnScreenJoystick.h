#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

// An on-screen stick: pressing inside it and dragging gives a direction of length up to 1
// (the drag reaches the edge at `radius` reference pixels); letting go returns it to exactly 0.
class OnScreenJoystick final : public Component, public PointerHandler {
 public:
  OnScreenJoystick() = default;
  std::string horizontalAxis;
  std::string verticalAxis;
  float radius = 160.f;
  // Drags shorter than this fraction of the radius read as 0.
  float deadZone = 0.08f;
  // The knob that follows the finger.
  Ref<RectTransform> handle;

  ~OnScreenJoystick() override;

  Vector2 value() const { return value_; }
  // How many on-screen sticks (anywhere) are off centre: nearly always none.
  static int offCentreCount();
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Track(const Vector2& screen);
  void Reset();
  void SetValue(const Vector2& v);
  Vector2 value_{0};
};

}  // namespace engine

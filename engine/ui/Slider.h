#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum set by dragging a handle along the control.
class Slider final : public Selectable {
 public:
  Slider() = default;
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  // Stretched from the left to the value (the coloured part).
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped (and rounded for whole numbers); raises onValueChanged only when it changes.
  void set_value(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void set_normalizedValue(float t);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void LateUpdate() override;

 private:
  float Clean(float v) const;
  void SetFromPointer(const Vector2& p);
  float value_ = 0.f;
};

}  // namespace engine

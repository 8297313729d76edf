#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

// The base of every UI control: interactable or not, and a colour tint on its target graphic
// while pressed or disabled.
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  // The graphic tinted; the object's own graphic when unset.
  Ref<Graphic> targetGraphic;
  Color normalColor = colors::White;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable itself and under every canvas group above it.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  bool AcceptsPointer() const override { return IsInteractable(); }

  void OnPointerDown(const PointerEventData&) override { pressed_ = true; }
  void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
  void OnDisable() override { pressed_ = false; }
  // Applies the tint for the current state.
  void LateUpdate() override;

 protected:
  bool pressed_ = false;
};

}  // namespace engine

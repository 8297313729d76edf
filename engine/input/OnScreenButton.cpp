#include "engine/input/OnScreenButton.h"

namespace engine {

void OnScreenButton::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  held_ = true;
  down_ = true;
}

void OnScreenButton::OnPointerUp(const PointerEventData& e) {
  Selectable::OnPointerUp(e);
  held_ = false;
}

void OnScreenButton::OnDisable() {
  Selectable::OnDisable();
  held_ = false;
  down_ = false;
}

}  // namespace engine

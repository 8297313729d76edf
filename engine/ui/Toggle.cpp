/*
 * Flips a flag on an accepted click, tells listeners when it changes, and shows or hides the check
 * graphic to match on each late update.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::set_isOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) { isOn_ = on; }

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) set_isOn(!isOn_);
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->set_enabled(isOn_);
}

}  // namespace engine

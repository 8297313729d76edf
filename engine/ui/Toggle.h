#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

// An on/off control: a click flips it, and the check graphic shows while it is on.
class Toggle final : public Selectable {
 public:
  Toggle() = default;
  Ref<Graphic> graphic;
  UIEvent<bool> onValueChanged;
  bool isOn() const { return isOn_; }
  // Raises onValueChanged only when the state changes.
  void set_isOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(const PointerEventData&) override;
  void LateUpdate() override;

 private:
  bool isOn_ = false;
};

}  // namespace engine

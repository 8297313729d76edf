#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A control that runs its listeners when clicked (pressed and released over it).
class Button final : public Selectable {
 public:
  Button() = default;
  UIEvent<> onClick;
  void OnPointerClick(const PointerEventData&) override;
  // Clicks it from code, as a tap would: nothing happens unless it is active and interactable.
  bool Click();
};

}  // namespace engine

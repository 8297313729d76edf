#pragma once
#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

// An on-screen button that presses a named input button while a finger (or the mouse) holds it.
class OnScreenButton final : public Selectable {
 public:
  OnScreenButton() = default;
  explicit OnScreenButton(std::string button) : buttonName(std::move(button)) {}
  std::string buttonName;

  ~OnScreenButton() override;

  bool held() const { return held_; }
  // True once after each press, until the input system has read it.
  bool TakeDown() {
    const bool d = down_;
    SetDown(false);
    return d;
  }
  bool downPending() const { return down_; }

  // How many on-screen buttons (anywhere) are held or have a press not yet read, and how many
  // have a press not yet read: the input system asks every frame, and nearly always none is.
  static int busyCount();
  static int downCount();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  void SetHeld(bool held);
  void SetDown(bool down);
  bool held_ = false;
  bool down_ = false;
};

}  // namespace engine

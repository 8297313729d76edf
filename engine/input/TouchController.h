#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/VirtualInputDevice.h"

namespace engine {

class OnScreenButton;
class OnScreenJoystick;

// The on-screen controls below it (joysticks and buttons) as one input device: once connected
// to the input system, they drive the same named axes and buttons as the keyboard.
class TouchController final : public Component, public VirtualInputDevice {
 public:
  TouchController() = default;
  void Connect();
  void Disconnect();
  bool connected() const;

  float ReadAxis(const std::string& name) const override;
  bool ReadButton(const std::string& name) const override;
  bool ReadButtonDown(const std::string& name) const override;
  void EndSample() override;
  bool Idle() const override;
  void OnDisable() override { Disconnect(); }
  void OnDestroy() override { Disconnect(); }

 private:
  // The controls below, inactive ones too, in depth-first order; found again only when an
  // object, a component, a parent or a sibling order changed, since the input system reads them
  // every frame (and menus switch objects on and off often).
  struct Controls {
    std::uint64_t structure = 0;
    std::uint64_t tree = 0;
    std::vector<OnScreenJoystick*> sticks;
    std::vector<OnScreenButton*> buttons;
  };
  const Controls& controls() const;
  mutable Controls controls_;
};

}  // namespace engine

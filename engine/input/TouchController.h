#pragma once
#include "engine/core/Component.h"
#include "engine/input/VirtualInputDevice.h"

namespace engine {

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
  void OnDisable() override { Disconnect(); }
  void OnDestroy() override { Disconnect(); }
};

}  // namespace engine

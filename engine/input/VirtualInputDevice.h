#pragma once
#include <string>

namespace engine {

// A source of named axis values and button presses other than the keyboard and the gamepad:
// the HUD's on-screen controls. Connected devices are read at every input sampling.
class VirtualInputDevice {
 public:
  virtual ~VirtualInputDevice() = default;
  // 0 when the device has nothing for the axis.
  virtual float ReadAxis(const std::string& name) const = 0;
  virtual bool ReadButton(const std::string& name) const = 0;
  // True when the button went down since the last sampling (a tap shorter than a frame counts).
  virtual bool ReadButtonDown(const std::string& name) const = 0;
  // Forgets the presses of the frame just sampled.
  virtual void EndSample() {}
  // True only when every axis would read 0 and every button neither held nor down, so that a
  // frame's sampling may skip the device's reads (not its EndSample).
  virtual bool Idle() const { return false; }
};

}  // namespace engine

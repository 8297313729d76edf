#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Run.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Rect.h"

namespace engine {

class VirtualInputDevice;

// Samples the keyboard, the gamepad, the pointer, the connected on-screen controls and the
// scripted source once per frame, and turns them into the named axes and buttons. With a window
// it also pumps the window's events (close asks the application to quit).
class InputSystem final : public System {
 public:
  InputSystem();
  ~InputSystem() override;
  int Order() const override { return -100; }
  void BeginFrame() override;

  float Axis(const std::string& name) const;
  bool Button(const std::string& name) const;
  bool ButtonDown(const std::string& name) const;
  bool ButtonUp(const std::string& name) const;
  bool Key(const std::string& name) const;
  bool KeyDown(const std::string& name) const;

  bool pointerHeld() const { return pointerHeld_ && !overlayCaptures(); }
  bool pointerDown() const { return pointerDown_ && !overlayCaptures(); }
  bool pointerUp() const { return pointerUp_ && !overlayCaptures(); }
  Vector2 pointerPosition() const { return pointer_; }
  const std::string& typedText() const { return overlayCaptures() ? kNothingTyped : typed_; }

  ScriptedInput& scripted() { return scripted_; }
  void Connect(VirtualInputDevice* device);
  void Disconnect(VirtualInputDevice* device);
  bool IsConnected(const VirtualInputDevice* device) const;

  // A platform overlay drawn over the game (a full-screen ad) takes every key, button, stick
  // and pointer while it is up: the game and its UI see nothing of them until the last overlay
  // lets go. The overlay's own GUI reads the pointer through the raw* accessors. An owner's
  // claims end by themselves when it goes, so it never has to reach back here on its way out.
  void SetOverlayCapture(const std::shared_ptr<const void>& owner, bool capture);
  bool overlayCaptures() const;
  // A strip of the screen that belongs to an overlay (a banner): a press that starts in it
  // never reaches the UI below. An empty rectangle gives it back.
  void SetPointerShield(const std::shared_ptr<const void>& owner, const Rect& screenArea);
  bool PointerShielded(const Vector2& screenPoint) const;
  bool rawPointerHeld() const { return pointerHeld_; }
  bool rawPointerDown() const { return pointerDown_; }

  // Real seconds since the last key, button, pointer or stick event from the window (since the
  // start before any).
  double secondsSinceInput() const;

  // Called for each window event (SDL_Event), by the event pump.
  void HandleEvent(const void* sdlEvent);

 private:
  void PumpEvents();
  void Evaluate();
  float GamepadAxisValue(int axis) const;

  ScriptedInput scripted_;
  // This frame's scripted input, kept so that its maps and sets keep their storage.
  ScriptedInput::Frame sampled_;
  std::vector<VirtualInputDevice*> devices_;
  std::vector<VirtualInputDevice*> reading_;  // this frame's devices that are not idle
  std::set<std::string> keysHeld_, keysDown_;
  std::set<int> padHeld_, padDown_;
  void* gamepad_ = nullptr;
  std::map<std::string, float> axes_;
  // Each axis binding's entry in axes_, in binding order, for the bindings of that version: the
  // names stay the same frame after frame, so each frame's values go straight to their entries.
  std::vector<float*> axisSlots_;
  std::uint64_t axisSlotsVersion_ = 0;
  // The entries of the last axes asked for by name (a player's stick asks for the same two every
  // frame); forgotten whenever an entry of axes_ may go.
  struct KeptAxis {
    const std::string* name = nullptr;
    const float* value = nullptr;
  };
  mutable KeptAxis keptAxes_[2];
  mutable unsigned nextKeptAxis_ = 0;
  void ForgetKeptAxes() {
    keptAxes_[0] = keptAxes_[1] = KeptAxis{};
  }
  std::set<std::string> held_, down_, up_;
  bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
  Vector2 mouse_{0};
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
  Vector2 pointer_{0};
  long long fingerId_ = -1;
  std::string typed_;
  unsigned long long lastInputTicks_ = 0;
  struct OverlayClaim {
    std::weak_ptr<const void> owner;
    const void* key = nullptr;
    bool capture = false;
    Rect shield;
  };
  OverlayClaim& ClaimOf(const std::shared_ptr<const void>& owner);
  std::vector<OverlayClaim> claims_;
  static const std::string kNothingTyped;
};

// The game's view of input: named axes and buttons and the primary pointer.
class Input {
 public:
  // -1..1, exactly 0 at rest; 0 for an unknown name.
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
  static bool GetButton(const std::string& name);
  // True only in the frame the button went down.
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  // Keys by SDL name ("Space", "Backspace", "A").
  static bool GetKey(const std::string& key);
  static bool GetKeyDown(const std::string& key);
  // The mouse's left button or the first touch.
  static bool GetPointerDown();
  static bool GetPointerUp();
  static bool GetPointer();
  // Screen pixels, origin bottom-left.
  static Vector2 pointerPosition();
  // UTF-8 text typed this frame.
  static std::string inputString();
  static ScriptedInput& scripted();
};

}  // namespace engine

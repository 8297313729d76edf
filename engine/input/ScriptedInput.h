#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Input played by code: tests and the autoplay bot set axes and press buttons and the pointer
// as a player would. Values set here count from the next frame's input sampling.
class ScriptedInput {
 public:
  // Holds an axis at a value (clamped to -1..1) until changed; 0 lets go.
  void SetAxis(const std::string& name, float value);
  // Down in the next frame and up in the frame after.
  void Press(const std::string& button);
  // Down from the next frame until Release.
  void Hold(const std::string& button);
  void Release(const std::string& button);
  // The pointer in screen pixels, origin bottom-left.
  void PointerDown(const Vector2& position);
  void PointerMove(const Vector2& position);
  void PointerUp();
  // Text typed in the next frame (UTF-8), and named keys pressed in it ("Backspace", "Return").
  void Type(const std::string& text);
  void PressKey(const std::string& key);
  void Clear();

  // Sampling, for the input system.
  struct Frame {
    std::map<std::string, float> axes;
    std::set<std::string> held;
    std::set<std::string> pressed;
    std::set<std::string> keys;
    std::string text;
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    bool pointerActive = false;
    Vector2 pointer{0};
  };
  // Fills the frame in full; a frame kept from one sampling to the next keeps the storage of its
  // maps and sets, and its axes and held buttons are copied again only when they changed.
  void Sample(Frame& f);

 private:
  // Moves on every change of the held axes or buttons; what the frame last sampled into got.
  std::uint64_t changes_ = 0;
  const Frame* sampledInto_ = nullptr;
  std::uint64_t sampledChanges_ = 0;
  bool sampledPresses_ = false;
  std::map<std::string, float> axes_;
  std::set<std::string> held_;
  std::set<std::string> pressOnce_;
  std::set<std::string> keys_;
  std::string text_;
  bool pointerActive_ = false;
  bool pointerHeld_ = false;
  bool pointerDownQueued_ = false;
  bool pointerUpQueued_ = false;
  Vector2 pointer_{0};
};

}  // namespace engine

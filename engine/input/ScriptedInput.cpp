#include "engine/input/ScriptedInput.h"

#include <bit>

namespace engine {

// The bot sets its stick every frame, mostly to where it already is: only a real change counts.
void ScriptedInput::SetAxis(const std::string& name, float value) {
  if (value == 0.f || !std::isfinite(value)) {
    if (axes_.erase(name) > 0) ++changes_;
    return;
  }
  const float clamped = math::Clamp(value, -1.f, 1.f);
  auto [it, added] = axes_.try_emplace(name, clamped);
  if (!added && std::bit_cast<std::uint32_t>(it->second) == std::bit_cast<std::uint32_t>(clamped)) return;
  it->second = clamped;
  ++changes_;
}
void ScriptedInput::Press(const std::string& button) { pressOnce_.insert(button); }
void ScriptedInput::Hold(const std::string& button) {
  ++changes_;
  held_.insert(button);
}
void ScriptedInput::Release(const std::string& button) {
  ++changes_;
  held_.erase(button);
}
void ScriptedInput::PointerDown(const Vector2& position) {
  pointerActive_ = true;
  pointer_ = position;
  pointerHeld_ = true;
  pointerDownQueued_ = true;
}
void ScriptedInput::PointerMove(const Vector2& position) {
  pointerActive_ = true;
  pointer_ = position;
}
void ScriptedInput::PointerUp() {
  if (!pointerHeld_ && !pointerDownQueued_) return;
  pointerHeld_ = false;
  pointerUpQueued_ = true;
}
void ScriptedInput::Type(const std::string& text) { text_ += text; }
void ScriptedInput::PressKey(const std::string& key) { keys_.insert(key); }
void ScriptedInput::Clear() { *this = ScriptedInput{}; }

void ScriptedInput::Sample(Frame& f) {
  // The frame last sampled into holds the axes and held buttons as they stand, unless a press
  // was added to its held ones then or is now.
  const bool current = &f == sampledInto_ && changes_ == sampledChanges_ && !sampledPresses_ && pressOnce_.empty();
  if (!current) {
    f.axes = axes_;
    f.held = held_;
    for (const auto& b : pressOnce_) f.held.insert(b);
  }
  sampledInto_ = &f;
  sampledChanges_ = changes_;
  sampledPresses_ = !pressOnce_.empty();
  f.pressed = pressOnce_;
  pressOnce_.clear();
  f.keys.clear();
  f.keys.swap(keys_);
  f.text.clear();
  f.text.swap(text_);
  f.pointerActive = pointerActive_;
  f.pointer = pointer_;
  f.pointerDown = pointerDownQueued_;
  f.pointerUp = pointerUpQueued_;
  // A press and release queued for the same frame still count as held in it.
  f.pointerHeld = pointerHeld_ || pointerDownQueued_;
  pointerDownQueued_ = false;
  pointerUpQueued_ = false;
}

}  // namespace engine

#include "engine/input/ScriptedInput.h"

namespace engine {

void ScriptedInput::SetAxis(const std::string& name, float value) {
  if (value == 0.f || !std::isfinite(value))
    axes_.erase(name);
  else
    axes_[name] = math::Clamp(value, -1.f, 1.f);
}
void ScriptedInput::Press(const std::string& button) { pressOnce_.insert(button); }
void ScriptedInput::Hold(const std::string& button) { held_.insert(button); }
void ScriptedInput::Release(const std::string& button) { held_.erase(button); }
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
  f.axes = axes_;
  f.held = held_;
  for (const auto& b : pressOnce_) f.held.insert(b);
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

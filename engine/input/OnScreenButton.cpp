/*
 * Turns pointer events into a held state and a pending press; both setters adjust the shared
 * counts only on a real change, so the destructor can subtract exactly what this button still
 * contributes.
 */
#include "engine/input/OnScreenButton.h"

namespace engine {

namespace {
int g_busy = 0;
int g_down = 0;
}  // namespace

int OnScreenButton::busyCount() { return g_busy; }
int OnScreenButton::downCount() { return g_down; }

OnScreenButton::~OnScreenButton() {
  if (held_ || down_) --g_busy;
  if (down_) --g_down;
}

void OnScreenButton::SetHeld(bool held) {
  if (held == held_) return;
  const bool was = held_ || down_;
  held_ = held;
  g_busy += static_cast<int>(held_ || down_) - static_cast<int>(was);
}

void OnScreenButton::SetDown(bool down) {
  if (down == down_) return;
  const bool was = held_ || down_;
  down_ = down;
  g_down += down_ ? 1 : -1;
  g_busy += static_cast<int>(held_ || down_) - static_cast<int>(was);
}

void OnScreenButton::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  SetHeld(true);
  SetDown(true);
}

// The pending press is left set, so a tap shorter than a frame still counts as busy until TakeDown
// reads it.
void OnScreenButton::OnPointerUp(const PointerEventData& e) {
  Selectable::OnPointerUp(e);
  SetHeld(false);
}

void OnScreenButton::OnDisable() {
  Selectable::OnDisable();
  SetHeld(false);
  SetDown(false);
}

}  // namespace engine

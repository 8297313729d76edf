#pragma once
#include "engine/core/Math.h"

namespace engine {

// What the UI knows about a pointer action, in screen pixels with the origin bottom-left.
struct PointerEventData {
  Vector2 position{0};
  Vector2 pressPosition{0};
  Vector2 delta{0};
};

// Implemented by UI components that react to the pointer. The UI sends the press to the topmost
// element under the pointer that has a handler (itself or its nearest ancestor).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  // Released over the element it was pressed on.
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  // False for handlers that only react while interactable and are not now.
  virtual bool AcceptsPointer() const { return true; }
};

}  // namespace engine

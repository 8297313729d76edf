#include "engine/input/TouchController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenJoystick.h"

namespace engine {

void TouchController::Connect() { Run::Get<InputSystem>().Connect(this); }

void TouchController::Disconnect() {
  if (auto* in = Run::Find<InputSystem>()) in->Disconnect(this);
}

bool TouchController::connected() const {
  auto* in = Run::Find<InputSystem>();
  return in && in->IsConnected(this);
}

const TouchController::Controls& TouchController::controls() const {
  if (controls_.structure != World::structureVersion() || controls_.tree != World::treeStamp()) {
    controls_.sticks = gameObject()->GetComponentsInChildren<OnScreenJoystick>(true);
    controls_.buttons = gameObject()->GetComponentsInChildren<OnScreenButton>(true);
    controls_.structure = World::structureVersion();
    controls_.tree = World::treeStamp();
  }
  return controls_;
}

// The walks below skip what is inactive in the hierarchy, as a search that leaves out inactive
// objects would. Every binding is read every frame and nearly no control is touched, so the
// control's own state is tested before its names.
float TouchController::ReadAxis(const std::string& name) const {
  float v = 0.f;
  for (auto* j : controls().sticks) {
    if (!j->enabled() || !j->gameObject()->activeInHierarchy()) continue;
    if (j->horizontalAxis == name) v += j->value().x;
    if (j->verticalAxis == name) v += j->value().y;
  }
  return v;
}

bool TouchController::ReadButton(const std::string& name) const {
  for (auto* b : controls().buttons)
    if (b->held() && b->enabled() && b->gameObject()->activeInHierarchy() && b->buttonName == name) return true;
  return false;
}

bool TouchController::ReadButtonDown(const std::string& name) const {
  for (auto* b : controls().buttons)
    if (b->downPending() && b->gameObject()->activeInHierarchy() && b->buttonName == name) return true;
  return false;
}

bool TouchController::Idle() const {
  // Whatever their names and flags: no stick off centre (a zero adds nothing to an axis) and no
  // button held or pressed. With none anywhere, none below this one either.
  if (OnScreenButton::busyCount() == 0 && OnScreenJoystick::offCentreCount() == 0) return true;
  for (auto* j : controls().sticks)
    if (j->value().x != 0.f || j->value().y != 0.f) return false;
  for (auto* b : controls().buttons)
    if (b->held() || b->downPending()) return false;
  return true;
}

void TouchController::EndSample() {
  if (OnScreenButton::downCount() == 0) return;
  for (auto* b : controls().buttons) b->TakeDown();
}

}  // namespace engine

#include "engine/input/TouchController.h"

#include "engine/core/GameObject.h"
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

float TouchController::ReadAxis(const std::string& name) const {
  float v = 0.f;
  for (auto* j : gameObject()->GetComponentsInChildren<OnScreenJoystick>()) {
    if (!j->enabled()) continue;
    if (j->horizontalAxis == name) v += j->value().x;
    if (j->verticalAxis == name) v += j->value().y;
  }
  return v;
}

bool TouchController::ReadButton(const std::string& name) const {
  for (auto* b : gameObject()->GetComponentsInChildren<OnScreenButton>())
    if (b->enabled() && b->buttonName == name && b->held()) return true;
  return false;
}

bool TouchController::ReadButtonDown(const std::string& name) const {
  for (auto* b : gameObject()->GetComponentsInChildren<OnScreenButton>())
    if (b->buttonName == name && b->downPending()) return true;
  return false;
}

void TouchController::EndSample() {
  for (auto* b : gameObject()->GetComponentsInChildren<OnScreenButton>(true)) b->TakeDown();
}

}  // namespace engine

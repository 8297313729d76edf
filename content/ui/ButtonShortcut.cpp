/*
 * Each update turns a new press of the named input into one Click; an empty name does nothing.
 */
#include "content/ui/ButtonShortcut.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"

void ButtonShortcut::Update() {
  if (inputButton.empty() || !engine::Input::GetButtonDown(inputButton)) return;
  if (auto* button = gameObject()->GetComponent<engine::Button>()) button->Click();
}

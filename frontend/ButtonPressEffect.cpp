/*
 * Polls the button each frame and, when its held state changes, starts a scale tween and swaps the
 * looks. Awake fetches the transform and the button; without a button Update takes it as released.
 */
#include "frontend/ButtonPressEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void ButtonPressEffect::Awake() {
  buttonTransform = transform();
  button_ = GetComponent<engine::Button>();
}

void ButtonPressEffect::Update() {
  const bool pressed = button_ && button_->isPressed();
  // Acts on the change alone, so a hold of many frames starts one tween.
  if (pressed == wasPressed_) return;
  wasPressed_ = pressed;
  if (pressed)
    ScaleDownEffect();
  else
    ScaleUpEffect();
}

void ButtonPressEffect::ScaleDownEffect() {
  if (!buttonTransform) return;
  engine::Tweens::ScaleLocal(buttonTransform.get(), kPressedScale, kDuration);
  SwapLooks(true);
}

void ButtonPressEffect::ScaleUpEffect() {
  if (!buttonTransform) return;
  // Grows to a fixed 1, whatever scale the button had before the press.
  engine::Tweens::ScaleLocal(buttonTransform.get(), 1.f, kDuration);
  SwapLooks(false);
}

void ButtonPressEffect::SwapLooks(bool pressed) {
  engine::Transform* t = buttonTransform.get();
  if (t->childCount() < 3) return;
  t->GetChild(1)->gameObject()->SetActive(!pressed);
  t->GetChild(2)->gameObject()->SetActive(pressed);
}

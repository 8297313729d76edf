#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

// A menu button's press: it shrinks to 0.8 while held and grows back to 1 when let go. A button
// with at least three children also swaps its second and third child (its pressed look).
class ButtonPressEffect : public engine::Behaviour {
 public:
  ButtonPressEffect() = default;

  engine::Ref<engine::Transform> buttonTransform;

  static constexpr float kPressedScale = 0.8f;
  static constexpr float kDuration = 0.1f;

  void ScaleDownEffect();
  void ScaleUpEffect();

  void Awake() override;
  // Follows the button's own press and release.
  void Update() override;

 private:
  void SwapLooks(bool pressed);
  engine::Ref<engine::Button> button_;
  bool wasPressed_ = false;
};

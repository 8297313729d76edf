#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"

// The shop's frame: two side panels that slide in when the shop opens and back out when it
// closes, with the stadium behind blurred while it is open.
class ShopPanel : public engine::Behaviour {
 public:
  ShopPanel() = default;

  engine::Ref<engine::RectTransform> leftSidePanel;
  engine::Ref<engine::RectTransform> rightSidePanel;
  // Seconds of a slide.
  float animationDuration = 0.5f;
  // The x the panels slide to: minus this for the left panel, plus it for the right.
  float centerOffset = 0.f;
  engine::Ease animationEase = engine::Ease::OutQuad;

  // Slides both panels in from where they woke; nothing while they are in.
  void OpenShop();
  // Slides both panels back to where they woke; nothing unless they are in.
  void CloseShop();
  bool isOpen() const { return isOpen_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Slide(engine::RectTransform* panel, const engine::Vector2& to);
  engine::Vector2 leftInitialPos{0};
  engine::Vector2 rightInitialPos{0};
  bool isOpen_ = false;
};

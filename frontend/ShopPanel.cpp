/*
 * Slides two side panels between the positions recorded at Awake and their open positions,
 * following enable and disable, and switches the court's depth of field along with them. Awake has
 * to come first, because both directions use the recorded positions. The isOpen_ flag turns
 * repeated calls into no-ops, and a running slide is killed before the next one starts so that two
 * do not pull at the same panel.
 */
#include "frontend/ShopPanel.h"

#include "data/RuntimeVariables.h"
#include "engine/tween/Tweens.h"
#include "stadium/CourtGenerator.h"

namespace {
void DepthOfField(bool on) {
  // The cast gives null when courtShader is empty or of another type, and the blur then stays as
  // it is.
  if (RuntimeVariables* vars = RuntimeVariables::Instance())
    if (auto* court = dynamic_cast<CourtGenerator*>(vars->courtShader.get())) court->SetDepthOfField(on);
}
}  // namespace

// A UI element's local position is its anchored position: that is what the slides move.
void ShopPanel::Awake() {
  if (engine::RectTransform* left = leftSidePanel.get()) {
    leftInitialPos = left->anchoredPosition();
    left->set_anchoredPosition(leftInitialPos);
  }
  if (engine::RectTransform* right = rightSidePanel.get()) {
    rightInitialPos = right->anchoredPosition();
    right->set_anchoredPosition(rightInitialPos);
  }
}

void ShopPanel::OnEnable() {
  OpenShop();
  DepthOfField(true);
}

void ShopPanel::OnDisable() {
  CloseShop();
  DepthOfField(false);
}

void ShopPanel::Slide(engine::RectTransform* panel, const engine::Vector2& to) {
  engine::Tweens::To([panel] { return panel->anchoredPosition(); },
                     [panel](engine::Vector2 p) { panel->set_anchoredPosition(p); }, to, animationDuration, panel)
      .SetEase(animationEase);
}

void ShopPanel::OpenShop() {
  if (isOpen_) return;
  isOpen_ = true;
  if (engine::RectTransform* left = leftSidePanel.get()) {
    engine::Tweens::KillTweensOf(left);
    // Puts the panel back at its resting place first, even if a closing slide was cut short.
    left->set_anchoredPosition(leftInitialPos);
    // With a centerOffset of 300 the left panel ends at x -300 and the right one at 300, while y
    // is unchanged.
    Slide(left, {-centerOffset, leftInitialPos.y});
  }
  if (engine::RectTransform* right = rightSidePanel.get()) {
    engine::Tweens::KillTweensOf(right);
    right->set_anchoredPosition(rightInitialPos);
    Slide(right, {centerOffset, rightInitialPos.y});
  }
}

void ShopPanel::CloseShop() {
  if (!isOpen_) return;
  isOpen_ = false;
  if (engine::RectTransform* left = leftSidePanel.get()) {
    engine::Tweens::KillTweensOf(left);
    // Starts from wherever the panel is now, so closing halfway through the opening does not make
    // it jump.
    Slide(left, leftInitialPos);
  }
  if (engine::RectTransform* right = rightSidePanel.get()) {
    engine::Tweens::KillTweensOf(right);
    Slide(right, rightInitialPos);
  }
}

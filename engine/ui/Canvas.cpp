#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"

namespace engine {

float Canvas::scaleFactor() const {
  const float w = static_cast<float>(Screen::width()) / std::max(1.f, referenceResolution.x);
  const float h = static_cast<float>(Screen::height()) / std::max(1.f, referenceResolution.y);
  // Blend in log space, as a designer expects from the match slider.
  const float t = math::Clamp01(matchWidthOrHeight);
  return std::pow(2.f, math::LerpUnclamped(std::log2(w), std::log2(h), t));
}

Vector2 Canvas::referenceSize() const {
  const float k = scaleFactor();
  return Vector2(static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k);
}

// The UI runs once a canvas exists.
void Canvas::Awake() { Run::Get<UISystem>(); }

bool Canvas::isRootCanvas() const {
  for (Transform* p = transform()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace engine

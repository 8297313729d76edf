/*
 * Makes sure a drawn element has a rectangle and works out its final colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

void Graphic::Awake() { RectTransform::Of(gameObject()); }

Color Graphic::EffectiveColor() const {
  Color c = color * tint;
  // The walk starts at this object: groups of 0.5 here and 0.5 above leave 0.25.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* g = t->GetComponent<CanvasGroup>()) c.a *= math::Clamp01(g->alpha);
  return c;
}

}  // namespace engine

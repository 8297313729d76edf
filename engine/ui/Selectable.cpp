/*
 * Works out whether a control may be used and, on each late update, writes one of three tints to
 * its graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* g = t->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

void Selectable::LateUpdate() {
  Graphic* g = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
  if (!g) return;
  // Disabled is tested before pressed, so a control switched off mid-press shows disabledColor.
  g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

}  // namespace engine

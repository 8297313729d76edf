#pragma once
#include "engine/core/Component.h"

namespace engine {

// Fades, locks and unblocks a subtree at once: alpha multiplies every graphic below it,
// interactable and blocksRaycasts apply to every control below it.
class CanvasGroup final : public Component {
 public:
  CanvasGroup() = default;
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class RectTransform;

// Anything the UI draws: a colour and whether it catches the pointer.
class Graphic : public Component {
 public:
  Color color = colors::White;
  // False lets the pointer pass through to what lies below.
  bool raycastTarget = true;
  RectTransform* rectTransform() const;
  // The colour with every canvas group's alpha above it and a control's tint applied.
  Color EffectiveColor() const;
  // Multiplied in by a control that owns this graphic (press and disabled tints).
  Color tint = colors::White;
  void Awake() override;
};

}  // namespace engine

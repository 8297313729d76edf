#pragma once
#include "engine/core/Component.h"
#include "frontend/PanelType.h"

// Marks a panel template's root with the panel type it shows.
class PanelEnum : public engine::Behaviour {
 public:
  PanelEnum() = default;
  explicit PanelEnum(PanelType type) : panelType(type) {}
  PanelType panelType = PanelType::None;
};

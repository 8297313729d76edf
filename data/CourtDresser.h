#pragma once
#include "engine/core/Component.h"

// The court dresser of the loaded backdrop as the run-time state holds it: the stadium's
// `CourtGenerator` implements it and registers itself, so the menus and the match can switch the
// court's depth of field without knowing the stadium.
class CourtDresser : public engine::Behaviour {
 public:
  // Switches the depth-of-field override when the backdrop's profile has one; nothing otherwise.
  virtual void SetDepthOfField(bool enable) = 0;
};

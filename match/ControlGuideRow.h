#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// One row of the controls guide: the action on the left, its keys on the right.
class ControlGuideRow : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> headingTxt;
  engine::Ref<engine::Text> keysTxt;
  void SetData(const std::string& heading, const std::string& keys);
};

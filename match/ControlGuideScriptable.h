#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"

// One row of the controls guide: what the control does and which key or button does it.
struct KeyboardDetails {
  std::string headingTxt;
  std::string keyTxt;
};

// The data asset listing the game's controls for the guide.
class ControlGuideScriptable {
 public:
  std::vector<KeyboardDetails> keyboardDetails;
  // Rows without both strings are skipped with a warning; a bad file gives an empty list.
  static std::shared_ptr<ControlGuideScriptable> FromJson(const engine::Json& json);
};

#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One side's avatar image and name text, in the versus window and the match's top bar.
struct VsWindowData {
  engine::Ref<engine::Image> playerImg;
  engine::Ref<engine::Text> playerName;
};

#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One side's avatar image and name text, in the versus window and the match's top bar.
struct VsWindowData {
  engine::Ref<engine::Image> playerImg;
  engine::Ref<engine::Text> playerName;

  void AssignData(std::shared_ptr<engine::Sprite> sprite, const std::string& name) {
    if (playerImg) playerImg->sprite = std::move(sprite);
    if (playerName) playerName->set_text(name);
  }
};

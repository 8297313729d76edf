#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One row of the tournament ladder: an avatar and a name.
class RowData : public engine::Behaviour {
 public:
  RowData() = default;
  engine::Ref<engine::Image> avatarImg;
  engine::Ref<engine::Text> playerName;
  // The avatar's tint while the row is still empty.
  engine::Color emptyColor{1.f, 1.f, 1.f, 0.18f};

  void AssignDataToRow(std::shared_ptr<engine::Sprite> sprite, const std::string& pName) {
    if (avatarImg) {
      avatarImg->color = sprite ? engine::colors::White : emptyColor;
      avatarImg->sprite = std::move(sprite);
    }
    if (playerName) playerName->set_text(pName);
  }
};

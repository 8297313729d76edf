#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One offer in the shop's grid. Its button only logs: nothing is bought, nothing is saved.
class ShopItem : public engine::Behaviour {
 public:
  ShopItem() = default;

  engine::Ref<engine::Text> itemPrice;
  engine::Ref<engine::Image> iconImg;
  engine::Ref<engine::Text> itemReward;
  engine::Ref<engine::Button> shopBtn;

  // Fills the texts that exist; the icon is shown at the sprite's own size.
  void SetItemData(const std::string& reward, const std::string& price, const std::shared_ptr<engine::Sprite>& icon);

  void Start() override;
};

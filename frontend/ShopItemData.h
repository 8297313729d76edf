#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

// One offer of the shop as the data asset lists it.
struct ShopItemData {
  // What the offer gives, as shown ("550 Coins").
  std::string itemReward;
  // The price, as shown ("$4.99").
  std::string itemPrice;
  std::shared_ptr<engine::Sprite> iconImg;
};

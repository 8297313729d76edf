#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "frontend/ShopItemData.h"

// The shop's offers, in the order the grid shows them (a data asset).
class ShopScriptable {
 public:
  ShopScriptable() = default;
  std::vector<ShopItemData> shopItem;

  // Reads {"shopItem": [{"itemReward", "itemPrice", "iconImg": sprite path}, ...]}. A bad entry
  // is left out with a warning; an icon that cannot be found leaves the offer without one.
  static std::shared_ptr<ShopScriptable> FromJson(const engine::Json& json);
};

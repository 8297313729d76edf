/*
 * Turns JSON into the shop's list of offers in file order. Unusable input still yields an asset,
 * just an empty one, so the caller gets no null; each entry is checked by itself, so a bad one
 * does not cost the others.
 */
#include "frontend/ShopScriptable.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

std::shared_ptr<ShopScriptable> ShopScriptable::FromJson(const engine::Json& json) {
  auto asset = std::make_shared<ShopScriptable>();
  // For input that is not an object, end() is only a placeholder: the test below returns before it
  // is dereferenced.
  const auto list = json.is_object() ? json.find("shopItem") : json.end();
  if (!json.is_object() || list == json.end() || !list->is_array()) {
    engine::Log::Warning("ShopScriptable: \"shopItem\" should be a list of offers; the shop is empty.");
    return asset;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const engine::Json& entry = (*list)[i];
    // Returns a pointer into json, or null when the entry is no object or the member is missing or
    // not a string.
    const auto text = [&](const char* key) -> const engine::Json* {
      if (!entry.is_object()) return nullptr;
      auto it = entry.find(key);
      return it != entry.end() && it->is_string() ? &*it : nullptr;
    };
    const engine::Json* reward = text("itemReward");
    const engine::Json* price = text("itemPrice");
    if (!reward || !price) {
      // The number counts from 0 and includes refused entries, so the third entry is reported as
      // 2.
      engine::Log::Warning(fmt::format("ShopScriptable: offer {} needs the texts \"itemReward\" and \"itemPrice\"; it is left out.", i));
      continue;
    }
    ShopItemData item;
    item.itemReward = reward->get<std::string>();
    item.itemPrice = price->get<std::string>();
    if (const engine::Json* icon = text("iconImg")) {
      item.iconImg = engine::Resources::Load<engine::Sprite>(icon->get<std::string>());
      if (!item.iconImg)
        engine::Log::Warning(fmt::format("ShopScriptable: offer {} names the icon \"{}\", which does not exist.", i, icon->get<std::string>()));
    }
    asset->shopItem.push_back(std::move(item));
  }
  return asset;
}

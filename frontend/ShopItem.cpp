/*
 * Copies an offer's texts and icon into the widgets that are set, and binds the button to a log
 * message.
 */
#include "frontend/ShopItem.h"

#include "engine/core/Log.h"

void ShopItem::SetItemData(const std::string& reward, const std::string& price,
                           const std::shared_ptr<engine::Sprite>& icon) {
  if (itemReward) itemReward->set_text(reward);
  if (itemPrice) itemPrice->set_text(price);
  // Without an icon the image keeps its present picture and size.
  if (iconImg && icon) {
    iconImg->sprite = icon;
    iconImg->SetNativeSize();
  }
}

void ShopItem::Start() {
  if (shopBtn) shopBtn->onClick.AddListener([] { engine::Log::Info("Shop Button Clicked"); });
}

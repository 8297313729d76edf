/*
 * Rebuilds the shop's grid on every enable: the old children are cleared, then one prefab copy per
 * offer is made under the grid and filled through its ShopItem component.
 */
#include "frontend/ShopGridDetails.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "frontend/ShopItem.h"

void ShopGridDetails::OnEnable() { PopulateShopGrid(); }

void ShopGridDetails::PopulateShopGrid() {
  if (engine::Transform* grid = parent.get()) {
    for (int i = grid->childCount(); i-- > 0;) {
      engine::GameObject* old = grid->GetChild(i)->gameObject();
      // Out of the grid at once; the object itself goes at the end of the frame.
      old->SetActive(false);
      engine::Destroy(old);
    }
  }
  // Tested only after the clearing, so a missing asset or prefab leaves an empty grid instead of
  // outdated offers.
  if (!shopScriptable || !shopPrefab || !parent) {
    engine::Log::Error("Missing references in ShopGridDetails");
    return;
  }
  for (const ShopItemData& data : shopScriptable->shopItem) {
    engine::GameObject* made = engine::Instantiate(shopPrefab, parent.get());
    if (ShopItem* item = made ? made->GetComponent<ShopItem>() : nullptr)
      item->SetItemData(data.itemReward, data.itemPrice, data.iconImg);
  }
}

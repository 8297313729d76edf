#pragma once
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frontend/ShopScriptable.h"

// Fills the shop's grid with one offer per entry of the asset, anew every time it is enabled.
class ShopGridDetails : public engine::Behaviour {
 public:
  ShopGridDetails() = default;

  std::shared_ptr<ShopScriptable> shopScriptable;
  // One offer; its root carries a ShopItem.
  std::shared_ptr<engine::Template> shopPrefab;
  // The grid the offers go under.
  engine::Ref<engine::Transform> parent;

  // Removes the offers there are and makes one per entry, in list order.
  void PopulateShopGrid();

  void OnEnable() override;
};

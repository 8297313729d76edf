#include "players/OpponentKitchen.h"

#include "rally/DinkingManager.h"

std::shared_ptr<OpponentKitchen> OpponentKitchen::OfReferee(DinkingManager* referee) {
  (void)referee;
  return nullptr;
}

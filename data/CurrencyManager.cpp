/*
 * Keeps the coin and diamond amounts in step with the save record. Awake copies the totals in, and
 * every later change goes through a setter that stores, saves and then raises its event. Adding
 * and spending only work out the new amount and hand it to that setter.
 */
#include "data/CurrencyManager.h"

#include <algorithm>
#include <limits>

#include "data/GameDataAccessor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

engine::Ref<CurrencyManager> CurrencyManager::instance_;

namespace {
// A sum that stays within 0..the largest 32-bit amount however large the operands.
int Sum(int held, int amount) {
  // Added in 64 bits because the int sum could overflow: 2147483000 + 1000 is cut to 2147483647,
  // and 5 + -8 becomes 0.
  const std::int64_t total = static_cast<std::int64_t>(held) + amount;
  return static_cast<int>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void CurrencyManager::Awake() {
  if (CurrencyManager* live = instance_.get(); live && live != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  if (const auto& record = GameDataAccessor::gameData) {
    coins = std::max(0, record->totalCoins);
    diamonds = std::max(0, record->totalDiamonds);
  } else {
    engine::Log::Warning("There is no save record to read the coins and diamonds from; both start at 0.");
  }
}

void CurrencyManager::OnDestroy() {
  // A duplicate removed by Awake must not clear the live manager's registration.
  if (instance_.get() == this) instance_ = nullptr;
}

void CurrencyManager::Save() {
  const auto& record = GameDataAccessor::gameData;
  if (!record) {
    engine::Log::Warning("There is no save record; the coins and diamonds are kept in memory only.");
    return;
  }
  record->totalCoins = coins;
  record->totalDiamonds = diamonds;
  if (GameDataAccessor* accessor = GameDataAccessor::Instance()) accessor->SaveGameData();
}

void CurrencyManager::set_Coins(int value) {
  coins = std::max(0, value);
  Save();
  OnCoinsChanged.Invoke(coins);
}

void CurrencyManager::set_Diamonds(int value) {
  diamonds = std::max(0, value);
  Save();
  OnDiamondsChanged.Invoke(diamonds);
}

void CurrencyManager::AddCoins(int amount) { set_Coins(Sum(coins, amount)); }
void CurrencyManager::AddDiamonds(int amount) { set_Diamonds(Sum(diamonds, amount)); }

bool CurrencyManager::SpendCoins(int amount) {
  // A negative amount is refused because subtracting it would add coins; 0 passes, and still saves
  // and raises the event.
  if (amount < 0 || coins < amount) return false;
  set_Coins(coins - amount);
  return true;
}

bool CurrencyManager::SpendDiamonds(int amount) {
  if (amount < 0 || diamonds < amount) return false;
  set_Diamonds(diamonds - amount);
  return true;
}

/*
 * Subscribes the label to the manager's coin event while enabled; Start fills in the amount held
 * before any change is raised.
 */
#include "data/CoinText.h"

#include <string>

#include "data/CurrencyManager.h"
#include "engine/core/Log.h"

void CoinText::UpdateCoinsUI(int amount) {
  if (coinsText) coinsText->set_text(std::to_string(amount));
}

void CoinText::OnEnable() {
  CurrencyManager* manager = CurrencyManager::Instance();
  if (!manager) {
    engine::Log::Warning("CoinText: there is no CurrencyManager in the scene to follow.");
    return;
  }
  // Recorded before subscribing so that OnDisable can unsubscribe from this very manager, whatever
  // Instance() returns by then.
  listening_ = manager;
  manager->OnCoinsChanged.Add(this, &CoinText::UpdateCoinsUI);
}

void CoinText::OnDisable() {
  if (CurrencyManager* manager = listening_.get()) manager->OnCoinsChanged.Remove(this, &CoinText::UpdateCoinsUI);
  listening_ = nullptr;
}

void CoinText::Start() {
  if (CurrencyManager* manager = CurrencyManager::Instance()) UpdateCoinsUI(manager->Coins());
}

/*
 * Subscribes the label to the manager's diamond event while enabled; Start fills in the amount,
 * since subscribing alone shows nothing.
 */
#include "data/DiamondText.h"

#include <string>

#include "data/CurrencyManager.h"
#include "engine/core/Log.h"

void DiamondText::UpdateDiamondsUI(int amount) {
  if (diamondsText) diamondsText->set_text(std::to_string(amount));
}

void DiamondText::OnEnable() {
  CurrencyManager* manager = CurrencyManager::Instance();
  if (!manager) {
    engine::Log::Warning("DiamondText: there is no CurrencyManager in the scene to follow.");
    return;
  }
  // Kept for OnDisable, which unsubscribes from this manager even if Instance() has changed; it
  // stays unset when none was found.
  listening_ = manager;
  manager->OnDiamondsChanged.Add(this, &DiamondText::UpdateDiamondsUI);
}

void DiamondText::OnDisable() {
  if (CurrencyManager* manager = listening_.get()) manager->OnDiamondsChanged.Remove(this, &DiamondText::UpdateDiamondsUI);
  listening_ = nullptr;
}

void DiamondText::Start() {
  if (CurrencyManager* manager = CurrencyManager::Instance()) UpdateDiamondsUI(manager->Diamonds());
}

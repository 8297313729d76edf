#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

// The scene's coins and diamonds: the amounts come from the save record when the manager wakes,
// every change is written back and saved, and the labels hear of it through the two events.
class CurrencyManager : public engine::Behaviour {
 public:
  CurrencyManager() = default;

  // The scene's manager, or none (a later copy destroys itself while one lives).
  static CurrencyManager* Instance() { return instance_.get(); }

  // Raised with the new amount after each change.
  engine::Event<int> OnCoinsChanged;
  engine::Event<int> OnDiamondsChanged;

  int Coins() const { return coins; }
  int Diamonds() const { return diamonds; }
  // Store the amount (never below 0), write it to the save record's total, save, then raise
  // the event with it.
  void set_Coins(int value);
  void set_Diamonds(int value);

  void AddCoins(int amount);
  void AddDiamonds(int amount);
  // Spends when there is enough; otherwise nothing changes and nothing is raised.
  bool SpendCoins(int amount);
  bool SpendDiamonds(int amount);

  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Ref<CurrencyManager> instance_;
  // Writes both totals into the save record and saves it.
  void Save();
  int coins = 0;
  int diamonds = 0;
};

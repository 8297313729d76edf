#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class CurrencyManager;

// A label showing the coins: the scene manager's amount at its first frame, then every
// change while it is enabled.
class CoinText : public engine::Behaviour {
 public:
  CoinText() = default;
  engine::Ref<engine::Text> coinsText;

  // Shows the amount in plain decimal.
  void UpdateCoinsUI(int amount);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  // The manager listened to, so the listener comes off the same one.
  engine::Ref<CurrencyManager> listening_;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class CurrencyManager;

// A label showing the diamonds: the scene manager's amount at its first frame, then every
// change while it is enabled.
class DiamondText : public engine::Behaviour {
 public:
  DiamondText() = default;
  engine::Ref<engine::Text> diamondsText;

  // Shows the amount in plain decimal.
  void UpdateDiamondsUI(int amount);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  // The manager listened to, so the listener comes off the same one.
  engine::Ref<CurrencyManager> listening_;
};

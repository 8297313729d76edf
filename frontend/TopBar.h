#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

// The strip above the menu's panels: the back-button group or the profile block, and the coin,
// diamond and profile buttons.
class TopBar : public engine::Behaviour {
 public:
  TopBar() = default;

  engine::Ref<engine::GameObject> withBackBtn;
  // The profile block; it carries an AvatarSelector.
  engine::Ref<engine::GameObject> profileData;
  engine::Ref<engine::Button> addCoin;
  engine::Ref<engine::Button> addDiamond;
  engine::Ref<engine::Button> backBtn;
  engine::Ref<engine::Button> profileBtn;

  // The back-button group when show is set, else the profile block.
  void ShowBackButton(bool show);

  void AddCoinReference();
  void AddDiamondReference();
  void BackButtonReference();
  void ProfileBtnReference();

  void OnEnable() override;
  void Start() override;
};

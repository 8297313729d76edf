#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

// The menu's home: Play, and the Home, Shop, Gear and Settings buttons.
class MainMenu : public engine::Behaviour {
 public:
  MainMenu() = default;

  engine::Ref<engine::Button> playBtn;
  engine::Ref<engine::Button> homeBtn;
  engine::Ref<engine::Button> shopBtn;
  engine::Ref<engine::Button> gearBtn;
  engine::Ref<engine::Button> settingsBtn;
  // Editor data nothing drives.
  engine::Ref<engine::GameObject> homeBtnBG;
  engine::Ref<engine::GameObject> shopBtnBG;
  engine::Ref<engine::GameObject> gearBtnBG;
  engine::Ref<engine::GameObject> settingBtnBG;
  engine::Ref<engine::RectTransform> contentPanelForSlots;

  // Click, the interstitial (not waited for), then mode selection; in the pre-launch build
  // straight into Lucky Shot.
  void PlayBtnReference();

  void Start() override;
};

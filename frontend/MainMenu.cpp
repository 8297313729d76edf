/*
 * Connects the menu's buttons once, at start: Play goes through its own handler, while the others
 * each call one show method of the UI manager.
 */
#include "frontend/MainMenu.h"

#include "frontend/GlobalUIManager.h"
#include "frontend/MenuScenes.h"
#include "data/RuntimeVariables.h"
#include "services/AdService.h"

void MainMenu::Start() {
  if (playBtn) playBtn->onClick.AddListener([this] { PlayBtnReference(); });
  // Takes the panel to show as a member pointer, and looks the manager up at each click, not while
  // wiring; a click with no manager does nothing.
  auto bind = [](engine::Button* b, void (GlobalUIManager::*show)()) {
    if (b) b->onClick.AddListener([show] {
      if (GlobalUIManager* ui = GlobalUIManager::Instance()) (ui->*show)();
    });
  };
  bind(homeBtn.get(), &GlobalUIManager::ShowMainMenu);
  bind(shopBtn.get(), &GlobalUIManager::ShowShopPanel);
  bind(gearBtn.get(), &GlobalUIManager::ShowCharacterPanel);
  bind(settingsBtn.get(), &GlobalUIManager::ShowSettingPanel);
}

void MainMenu::PlayBtnReference() {
  MenuScenes::PlayClick();
  AdService::Interstitial();
  RuntimeVariables* vars = RuntimeVariables::Instance();
  // Missing runtime variables count as pre-launch.
  if (vars && vars->GameStatus == GameStatus::postLaunch) {
    if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->ModeSelectionPanel();
  } else {
    MenuScenes::LoadWithBackdrop(MenuScenes::kLuckyShot);
  }
}

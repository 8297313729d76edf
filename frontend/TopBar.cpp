/*
 * Connects the strip's buttons to the global UI manager and swaps the back-button group with the
 * profile block. Presses go through a small handler that plays the click and then asks the manager
 * to act; without a manager only the sound remains.
 */
#include "frontend/TopBar.h"

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "frontend/GlobalUIManager.h"

namespace {
void Click() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}
}  // namespace

void TopBar::ShowBackButton(bool show) {
  if (withBackBtn) withBackBtn->SetActive(show);
  if (profileData) profileData->SetActive(!show);
}

void TopBar::OnEnable() {
  // Makes both buttons pressable again at each enable, whatever switched them off in between.
  if (addCoin) addCoin->interactable = true;
  if (addDiamond) addDiamond->interactable = true;
}

void TopBar::Start() {
  // Bound here and not in OnEnable, where every showing would add another listener and one press
  // would act several times.
  if (addCoin) addCoin->onClick.AddListener([this] { AddCoinReference(); });
  if (addDiamond) addDiamond->onClick.AddListener([this] { AddDiamondReference(); });
  if (backBtn) backBtn->onClick.AddListener([this] { BackButtonReference(); });
  if (profileBtn) profileBtn->onClick.AddListener([this] { ProfileBtnReference(); });
}

// Each plays the click, and the manager's operation plays it again.
void TopBar::AddCoinReference() {
  Click();
  if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->ShowShopPanel();
}

void TopBar::AddDiamondReference() {
  Click();
  // Diamonds lead to the same shop panel as coins.
  if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->ShowShopPanel();
}

void TopBar::BackButtonReference() {
  Click();
  if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->GoBack();
}

void TopBar::ProfileBtnReference() {
  Click();
  if (GlobalUIManager* ui = GlobalUIManager::Instance()) ui->ShowProfilePanel();
}

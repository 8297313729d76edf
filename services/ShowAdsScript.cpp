/*
 * Connects three optional buttons to the ad manager in builds that do not define
 * PICKLEBALL_RELEASE_BUILD. Each handler looks the manager up at the click, so the panel can start
 * before it exists.
 */
#include "services/ShowAdsScript.h"

#ifndef PICKLEBALL_RELEASE_BUILD

#include "engine/core/Log.h"
#include "services/AdmobManager.h"

void ShowAdsScript::Start() { AddListnerToBtns(); }

// Each call adds another set of listeners, so a second call would make one click act twice.
void ShowAdsScript::AddListnerToBtns() {
  // The panel may go before its buttons' clicks; the handlers check it is still here.
  const engine::Ref<ShowAdsScript> self(this);
  if (showBannerButton) showBannerButton->onClick.AddListener([self] {
      if (self) self->ShowBannerReferece();
    });
  if (showInterstitialButton) showInterstitialButton->onClick.AddListener([self] {
      if (self) self->ShowInterstialReference();
    });
  if (showRewardedButton) showRewardedButton->onClick.AddListener([self] {
      if (self) self->ShowRewardedReference();
    });
}

void ShowAdsScript::ShowBannerReferece() {
  AdmobManager* ads = AdmobManager::Instance();
  if (!ads) {
    engine::Log::Warning("No ad manager: no banner.");
    return;
  }
  ads->LoadBannerAd(AdPosition::Bottom);
  ads->ShowBanner();
}

void ShowAdsScript::ShowInterstialReference() {
  // Nothing is loaded here; the manager is only asked to show.
  if (AdmobManager* ads = AdmobManager::Instance())
    ads->ShowInterstitialAd();
  else
    engine::Log::Warning("No ad manager: no interstitial.");
}

void ShowAdsScript::ShowRewardedReference() {
  // The reward callback just logs, so trying the ad grants nothing in the game.
  if (AdmobManager* ads = AdmobManager::Instance())
    ads->ShowRewardedAd([] { engine::Log::Info("Rewarded Ad Given"); });
  else
    engine::Log::Warning("No ad manager: no rewarded ad.");
}

#endif

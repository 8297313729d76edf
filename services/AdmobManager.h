#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "services/AdService.h"
#include "services/Ids.h"
#include "services/LocalAdNetwork.h"

enum class Platform { Android = 0, iOS = 1 };
enum class AdMode { Test = 0, Live = 1 };
enum class AdPosition { Top, Bottom };

// The game's ads: a banner during play, an interstitial between screens, and a rewarded ad that
// unlocks a level. It lives for the whole run once the splash wakes it; a second copy removes
// itself. Shows never wait for the ad to close.
class AdmobManager : public engine::Behaviour, public AdService {
 public:
  AdmobManager() = default;

  // The live one, or none.
  static AdmobManager* Instance();

  std::shared_ptr<IdsInfo> androidIds;
  std::shared_ptr<IdsInfo> iosIds;
  Platform selectedPlatform = Platform::Android;
  AdMode adMode = AdMode::Test;

  std::shared_ptr<LocalAdNetwork::Banner> bannerView;
  std::shared_ptr<LocalAdNetwork::FullScreenAd> interstitialAd;
  std::shared_ptr<LocalAdNetwork::FullScreenAd> rewardedAd;
  std::shared_ptr<LocalAdNetwork::FullScreenAd> appOpenAd;

  void Awake() override;
  void OnDestroy() override;

  Ids GetCurrentIds() const;
  void LoadBannerAd(AdPosition position);
  void ShowBanner();
  void HideBanner();
  void LoadInterstitialAd();
  void ShowInterstitialAd() override;
  void LoadRewardedAd();
  void ShowRewardedAd(std::function<void()> onRewarded) override;
  void LoadAppOpenAd();
  void ShowAppOpenAd();
  void ShowBannerAd() override { ShowBanner(); }
  void HideBannerAd() override { HideBanner(); }

 private:
  static LocalAdNetwork& Network();
};

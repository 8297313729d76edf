#pragma once
#include <functional>

namespace engine {
class Object;
}

// Where the game asks for ads. The ad manager implements this and registers itself; until one
// is registered (or once its object is gone) every request is a logged no-op and no rewarded ad
// is ready, so a menu or a match started on its own runs the same.
class AdService {
 public:
  virtual ~AdService() = default;

  // Shows the interstitial if one is loaded; never waits for it to close.
  virtual void ShowInterstitialAd() = 0;
  // Shows the rewarded ad if one is loaded; onRewarded runs on the main thread only when the
  // reward is earned, and never when no ad was ready.
  virtual void ShowRewardedAd(std::function<void()> onRewarded) = 0;
  // The banner strip during play: a fresh one each time it is shown; hiding none is nothing.
  virtual void ShowBannerAd() {}
  virtual void HideBannerAd() {}

  // The registered service, or none.
  static AdService* Instance();
  // Registers the service; owner is its component, so a destroyed service reads as none.
  // nullptr clears it.
  static void SetInstance(AdService* service, const engine::Object* owner);

  // The calls the game makes: through the service, or a logged no-op without one. A reward
  // given with an owner is dropped when the owner is gone by the time the reward arrives.
  static void Interstitial();
  static void Rewarded(std::function<void()> onRewarded, const engine::Object* owner = nullptr);
  // Shows (true) or hides (false) the banner; nothing without a service.
  static void Banner(bool show);
};

#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "services/AdService.h"

namespace testing_support {

// A stand-in ad network for tests: no ad ready, or an ad that is watched to its reward, or one
// that is closed early. It counts what it was asked for.
class FakeAdService : public engine::Behaviour, public AdService {
 public:
  enum class Mode { NotReady, Rewards, ClosedEarly };
  Mode mode = Mode::NotReady;
  int interstitials = 0;
  int rewardedAsked = 0;

  // Makes it on its own object and registers it.
  static FakeAdService* Create(Mode mode) {
    auto* fake = engine::GameObject::Create("FakeAdService")->AddComponent<FakeAdService>();
    fake->mode = mode;
    AdService::SetInstance(fake, fake);
    return fake;
  }

  void ShowInterstitialAd() override { ++interstitials; }
  void ShowRewardedAd(std::function<void()> onRewarded) override {
    ++rewardedAsked;
    if (mode == Mode::Rewards && onRewarded) onRewarded();
  }
};

}  // namespace testing_support

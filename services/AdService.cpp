/*
 * Passes the game's ad requests to whichever service is registered and drops them when there is
 * none. The registration is a bare pointer paired with its owner's life record. Each request goes
 * through Instance(), which checks that record first, so a service whose owner is gone is
 * forgotten before it can be called.
 */
#include "services/AdService.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Run.h"

namespace {
AdService* g_service = nullptr;
std::shared_ptr<engine::Life> g_life;
const bool g_reset = engine::Run::OnReset([] {
  g_service = nullptr;
  g_life.reset();
});
}  // namespace

AdService* AdService::Instance() {
  (void)g_reset;
  // Registered without an owner, g_life is null and this test never clears the service; it stays
  // until SetInstance or a run reset.
  if (g_service && g_life && !g_life->object) {
    g_service = nullptr;
    g_life.reset();
  }
  return g_service;
}

void AdService::SetInstance(AdService* service, const engine::Object* owner) {
  g_service = service;
  g_life = service && owner ? owner->life() : nullptr;
}

void AdService::Interstitial() {
  if (AdService* ads = Instance()) {
    ads->ShowInterstitialAd();
    return;
  }
  engine::Log::Info("No ad service: the interstitial is skipped.");
}

void AdService::Rewarded(std::function<void()> onRewarded, const engine::Object* owner) {
  AdService* ads = Instance();
  if (!ads) {
    engine::Log::Info("No ad service: no rewarded ad is ready.");
    return;
  }
  if (!owner) {
    ads->ShowRewardedAd(std::move(onRewarded));
    return;
  }
  std::weak_ptr<engine::Life> life = owner->life();
  // The weak hold doesn't prolong the record's life; object is tested too, since the record can
  // outlast the owner.
  ads->ShowRewardedAd([life, fn = std::move(onRewarded)] {
    auto alive = life.lock();
    if (alive && alive->object && fn) fn();
  });
}

void AdService::Banner(bool show) {
  AdService* ads = Instance();
  if (!ads) return;
  if (show)
    ads->ShowBannerAd();
  else
    ads->HideBannerAd();
}

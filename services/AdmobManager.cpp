/*
 * Keeps one persistent ad manager, registers it as the game's ad service and moves ads between the
 * network and the screen. Awake picks the ids and starts the network; once that is ready, the
 * first interstitial and rewarded ad are loaded. A finished load stores its ad in a member, a show
 * call uses it if it can still be shown, and closing it loads the next. Network callbacks hold the
 * manager through a Ref and do nothing once it is gone.
 */
#include "services/AdmobManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Scene.h"

namespace {

engine::Ref<AdmobManager> g_instance;
const bool g_reset = engine::Run::OnReset([] { g_instance.reset(); });

Ids ReadIds(const engine::Json& j) {
  Ids ids;
  if (!j.is_object()) return ids;
  auto text = [&](const char* key) {
    auto it = j.find(key);
    // A missing key or a value that isn't a string reads as empty, so get<std::string>() can't
    // throw on a malformed asset.
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  ids.AppId = text("AppId");
  ids.BannerAdUnitId = text("BannerAdUnitId");
  ids.InterstitialAdUnitId = text("InterstitialAdUnitId");
  ids.RewardedAdUnitId = text("RewardedAdUnitId");
  ids.AdOpenId = text("AdOpenId");
  return ids;
}

}  // namespace

// The result is never null: sections that are missing or aren't objects leave default ids, and
// callers need only check whether the asset itself loaded.
std::shared_ptr<IdsInfo> IdsInfo::FromJson(const engine::Json& j) {
  auto info = std::make_shared<IdsInfo>();
  if (!j.is_object()) return info;
  if (auto it = j.find("LiveIds"); it != j.end()) info->LiveIds = ReadIds(*it);
  if (auto it = j.find("TestIds"); it != j.end()) info->TestIds = ReadIds(*it);
  return info;
}

AdmobManager* AdmobManager::Instance() { return g_instance.get(); }

LocalAdNetwork& AdmobManager::Network() { return engine::Run::Get<LocalAdNetwork>(); }

void AdmobManager::Awake() {
  // A second copy leaves before it registers or starts the network, so the first one's service and
  // ads stay untouched.
  if (g_instance && g_instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  g_instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // Passed twice on purpose: once as the service to call, once as the owner whose life tells
  // AdService when to forget it.
  AdService::SetInstance(this, this);
  // Ids set before Awake are kept; the assets fill only the empty ones.
  if (!androidIds) androidIds = engine::Resources::Load<IdsInfo>(kAndroidIdsAsset);
  if (!iosIds) iosIds = engine::Resources::Load<IdsInfo>(kIosIdsAsset);
  // The network delivers its events on the main thread.
  Network().Initialize([self = engine::Ref<AdmobManager>(this)] {
    if (!self) return;
    engine::Log::Info("AdMob initialized with App ID: " + self->GetCurrentIds().AppId);
    self->LoadInterstitialAd();
    self->LoadRewardedAd();
  });
}

void AdmobManager::OnDestroy() {
  // A rejected copy is destroyed as well, and must not clear the live manager's registration.
  if (g_instance.get() != this) return;
  g_instance.reset();
  // Another service may have been registered since Awake; only this manager's own registration is
  // taken back.
  if (AdService::Instance() == this) AdService::SetInstance(nullptr, nullptr);
  if (bannerView) Network().DestroyBanner(bannerView);
}

Ids AdmobManager::GetCurrentIds() const {
  // Two choices are made here: the platform picks the id set, then the mode picks its live or test
  // half. With iOS and Test, the result is iosIds->TestIds.
  const std::shared_ptr<IdsInfo>& info = selectedPlatform == Platform::iOS ? iosIds : androidIds;
  if (!info) return {};
  return adMode == AdMode::Live ? info->LiveIds : info->TestIds;
}

void AdmobManager::LoadBannerAd(AdPosition) {
  // The old banner goes before a new one is made, so two never stand on the screen.
  if (bannerView) {
    Network().DestroyBanner(bannerView);
    bannerView.reset();
  }
  bannerView = Network().CreateBanner(GetCurrentIds().BannerAdUnitId);
  Network().LoadBanner(bannerView);
}

void AdmobManager::ShowBanner() {
  LoadBannerAd(AdPosition::Bottom);
  if (bannerView) bannerView->visible = true;
}

void AdmobManager::HideBanner() {
  // Hiding only switches the banner off. It stays held until the next LoadBannerAd replaces it or
  // OnDestroy gives it back to the network.
  if (bannerView) bannerView->visible = false;
}

void AdmobManager::LoadInterstitialAd() {
  Network().Load(LocalAdNetwork::Kind::Interstitial, GetCurrentIds().InterstitialAdUnitId,
                 [self = engine::Ref<AdmobManager>(this)](std::shared_ptr<LocalAdNetwork::FullScreenAd> ad,
                                                          std::optional<std::string> error) {
                   if (!self) return;
                   if (error) {
                     engine::Log::Error("Interstitial Load Failed: " + *error);
                     return;
                   }
                   self->interstitialAd = ad;
                   // The closure captures the manager and not the ad, so the ad doesn't own itself
                   // through its own callback. Loading again on close has the next interstitial on
                   // its way before it is asked for.
                   ad->onClosed = [self] {
                     if (self) self->LoadInterstitialAd();
                   };
                 });
}

void AdmobManager::ShowInterstitialAd() {
  if (interstitialAd && interstitialAd->CanShowAd()) {
    Network().Show(interstitialAd);
  } else {
    // This request is not shown later: the load only prepares an ad for a following call. It also
    // gives a failed earlier load another try.
    LoadInterstitialAd();
    engine::Log::Info("Interstitial not ready");
  }
}

void AdmobManager::LoadRewardedAd() {
  Network().Load(LocalAdNetwork::Kind::Rewarded, GetCurrentIds().RewardedAdUnitId,
                 [self = engine::Ref<AdmobManager>(this)](std::shared_ptr<LocalAdNetwork::FullScreenAd> ad,
                                                          std::optional<std::string> error) {
                   if (!self) return;
                   if (error) {
                     // As shipped, a failed load is not tried again until an ad closes.
                     engine::Log::Error("Rewarded Load Failed: " + *error);
                     return;
                   }
                   self->rewardedAd = ad;
                   ad->onClosed = [self] {
                     if (self) self->LoadRewardedAd();
                   };
                 });
}

void AdmobManager::ShowRewardedAd(std::function<void()> onRewarded) {
  if (rewardedAd && rewardedAd->CanShowAd()) {
    Network().Show(rewardedAd, [fn = std::move(onRewarded)] {
      // Calling an empty std::function throws, so a caller that passes no callback is let through
      // here.
      if (fn) fn();
    });
  } else {
    engine::Log::Info("Rewarded not ready");
  }
}

void AdmobManager::LoadAppOpenAd() {
  Network().Load(LocalAdNetwork::Kind::AppOpen, GetCurrentIds().AdOpenId,
                 [self = engine::Ref<AdmobManager>(this)](std::shared_ptr<LocalAdNetwork::FullScreenAd> ad,
                                                          std::optional<std::string> error) {
                   if (!self) return;
                   if (error) {
                     engine::Log::Error("AppOpen Load Failed: " + *error);
                     return;
                   }
                   // No onClosed is set here, so unlike the other two kinds this ad is not loaded
                   // again on closing; that takes another LoadAppOpenAd call.
                   self->appOpenAd = ad;
                 });
}

void AdmobManager::ShowAppOpenAd() {
  if (appOpenAd && appOpenAd->CanShowAd())
    Network().Show(appOpenAd);
  else
    engine::Log::Info("App Open ad not ready");
}

/*
 * Drives the ad manager frame by frame against the local ad network and checks what the player
 * would see, what is paid and what is logged. Requests mostly enter through the static AdService
 * calls, the manager passes them on, and the tests read the outcome from the network's showing and
 * banner state, the manager's ad fields and the log. An ad opens inside the call, while closing,
 * paying and reloading need frames, so the number of steps between a call and its check matters.
 * Faults meant for the first loads must be set before the manager wakes.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/online/ServicesConfig.h"
#include "content/Content.h"
#include "engine/core/FindObjects.h"
#include "engine/ui/UISystem.h"
#include "services/AdService.h"
#include "services/AdmobManager.h"
#include "services/LocalAdNetwork.h"
#include "services/OnlineServices.h"
#include "tests/support/TestRun.h"

namespace {

class AdsTest : public testing_support::RunTest {
 protected:
  // The base set-up runs first, and the fault keys are registered before a test body can call
  // Fault, which expects them to be accepted.
  void SetUp() override {
    RunTest::SetUp();
    OnlineServices::RegisterFaultKeys();
  }
  // Set answers with a problem text, and an empty one means the fault was taken. A failed ASSERT
  // here leaves only this helper, so the test itself goes on.
  void Fault(const std::string& key, const std::string& value) {
    ASSERT_EQ(engine::online::ServicesConfig::Current().faults().Set(key, value), "") << key;
  }
  // Wakes the manager and lets the network start and load its first ads.
  AdmobManager* Wake() {
    // Three frames are enough for both first loads to finish, well or badly, so callers may read
    // interstitialAd and rewardedAd straight away.
    auto* ads = engine::GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();
    Step(3);
    return ads;
  }
  LocalAdNetwork& network() { return engine::Run::Get<LocalAdNetwork>(); }
};

}  // namespace

TEST_F(AdsTest, TheIdsFollowPlatformAndModeAndOnlyTestIdsShip) {
  auto* ads = engine::GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();
  struct Case {
    Platform platform;
    AdMode mode;
    std::string appId;
  };
  // No frame is stepped between the cases: GetCurrentIds must follow the two fields as they stand
  // at the call. Live mode gives an empty app id on both platforms.
  for (const Case& c : {Case{Platform::Android, AdMode::Test, "ca-app-pub-3940256099942544~3347511713"},
                        Case{Platform::iOS, AdMode::Test, "ca-app-pub-3940256099942544~1458002511"},
                        Case{Platform::Android, AdMode::Live, ""}, Case{Platform::iOS, AdMode::Live, ""}}) {
    ads->selectedPlatform = c.platform;
    ads->adMode = c.mode;
    EXPECT_EQ(ads->GetCurrentIds().AppId, c.appId);
  }
  ads->selectedPlatform = Platform::iOS;
  ads->adMode = AdMode::Test;
  EXPECT_EQ(ads->GetCurrentIds().RewardedAdUnitId, ads->iosIds->TestIds.RewardedAdUnitId);
  // A second copy removes itself; the first stays the service.
  const engine::Ref<AdmobManager> copy = engine::GameObject::Create("AdmobManager (copy)")->AddComponent<AdmobManager>();
  // These frames let the copy remove itself. It is held through a Ref, which then reads as null,
  // where a raw pointer would dangle.
  Step(2);
  EXPECT_EQ(copy.get(), nullptr);
  EXPECT_EQ(AdmobManager::Instance(), ads);
  EXPECT_EQ(AdService::Instance(), ads);
}

TEST_F(AdsTest, FullScreenAdsLoadShowCloseAndLoadAgain) {
  AdmobManager* ads = Wake();
  // This id is the one paired with Android and Test in the case table above, so an untouched
  // manager starts with that platform and mode.
  EXPECT_TRUE(log->Has(engine::LogType::Info, "AdMob initialized with App ID: ca-app-pub-3940256099942544~3347511713"));
  ASSERT_TRUE(ads->interstitialAd && ads->rewardedAd);

  // Interstitial: shown over the game, closed at the next frame headless, then a fresh one.
  auto first = ads->interstitialAd;
  // No step separates this call from the next checks, so the ad must be open, and already spent,
  // when the call returns.
  AdService::Interstitial();
  ASSERT_NE(network().showing(), nullptr);
  EXPECT_EQ(network().showing()->kind, LocalAdNetwork::Kind::Interstitial);
  EXPECT_FALSE(first->CanShowAd());
  Step(3);
  EXPECT_EQ(network().showing(), nullptr);
  ASSERT_NE(ads->interstitialAd, first);
  EXPECT_TRUE(ads->interstitialAd->CanShowAd());

  // Rewarded: paid before the close, once; or not paid when the network says so.
  struct Case {
    const char* reward;
    int paid;
  };
  // The second pass works on the ad that replaced the one shown in the first, so it also depends
  // on the reload after a close.
  for (const Case c : {Case{"yes", 1}, Case{"no", 0}}) {
    SCOPED_TRACE(c.reward);
    Fault("ads.reward", c.reward);
    int paid = 0;
    bool closedBeforePay = false;
    auto shown = ads->rewardedAd;
    AdService::Rewarded([&] {
      ++paid;
      // Looks at the network at the moment of payment: an ad still showing means the reward came
      // before the close. With "no" the callback never runs and the flag keeps its initial false.
      closedBeforePay = network().showing() == nullptr;
    });
    EXPECT_EQ(paid, 0) << "never inside the call";
    Step(3);
    EXPECT_EQ(paid, c.paid);
    EXPECT_FALSE(closedBeforePay);
    EXPECT_NE(ads->rewardedAd, shown) << "a closed ad is replaced";
  }

  // Not ready: the interstitial loads another, the rewarded one only says so.
  ads->interstitialAd->shown = true;
  // Marking both ads as shown makes them unready without opening anything, so the next calls take
  // the not-ready path.
  ads->rewardedAd->shown = true;
  auto staleInterstitial = ads->interstitialAd;
  auto staleRewarded = ads->rewardedAd;
  bool paid = false;
  AdService::Interstitial();
  AdService::Rewarded([&] { paid = true; });
  EXPECT_TRUE(log->Has(engine::LogType::Info, "Interstitial not ready"));
  EXPECT_TRUE(log->Has(engine::LogType::Info, "Rewarded not ready"));
  Step(3);
  EXPECT_FALSE(paid);
  EXPECT_EQ(network().showing(), nullptr);
  EXPECT_NE(ads->interstitialAd, staleInterstitial);
  EXPECT_EQ(ads->rewardedAd, staleRewarded);
}

TEST_F(AdsTest, AFailedRewardedLoadIsNotTriedAgainAndNeverPays) {
  Fault("ads.load.rewarded", "fail:No fill");
  Fault("ads.load.interstitial", "fail:Timeout");
  AdmobManager* ads = Wake();
  EXPECT_TRUE(log->Has(engine::LogType::Error, "Rewarded Load Failed: No fill"));
  EXPECT_TRUE(log->Has(engine::LogType::Error, "Interstitial Load Failed: Timeout"));
  // From here a new load could succeed, so rewardedAd still being null after three requests proves
  // that none of them started one.
  engine::online::ServicesConfig::Current().faults().Remove("ads.load.rewarded");
  bool paid = false;
  for (int i = 0; i < 3; ++i) ads->ShowRewardedAd([&] { paid = true; });
  Step(5);
  EXPECT_FALSE(paid);
  EXPECT_EQ(ads->rewardedAd, nullptr);
  EXPECT_EQ(log->Count("Rewarded not ready"), 3);
  EXPECT_EQ(log->Count("Rewarded Load Failed: No fill"), 1);
  // Live mode has no ids in this build: every load fails plainly.
  ads->adMode = AdMode::Live;
  // The rewarded fault is already lifted, so this failure comes from the ids of live mode.
  ads->LoadRewardedAd();
  Step(2);
  EXPECT_TRUE(log->Has(engine::LogType::Error, "Rewarded Load Failed: Invalid ad unit id"));
}

TEST_F(AdsTest, OneBannerAtATimeAndAnOpenAdOutlivesASceneLoad) {
  AdmobManager* ads = Wake();
  ads->HideBanner();  // none yet: nothing happens
  EXPECT_EQ(network().banner(), nullptr);
  AdService::Banner(true);
  Step(2);
  auto first = ads->bannerView;
  ASSERT_NE(network().banner(), nullptr);
  EXPECT_TRUE(network().banner()->loaded && network().banner()->visible);
  AdService::Banner(true);
  Step(2);
  // Asking for a banner while one is up destroys the old view, and the network then holds the
  // manager's new one.
  EXPECT_TRUE(first->destroyed);
  EXPECT_EQ(network().banner(), ads->bannerView.get());

  // The match's Quit: the interstitial, the banner hidden, then a new scene at once.
  engine::SceneManager::Register("Elsewhere", [] { engine::GameObject::Create("Thing"); });
  AdService::Interstitial();
  AdService::Banner(false);
  EXPECT_FALSE(network().banner()->visible);
  // The scene changes with no frame in between, so the interstitial is still open afterwards and
  // must close and reload in the new scene.
  engine::SceneManager::LoadSceneNow("Elsewhere");
  ASSERT_NE(network().showing(), nullptr);
  EXPECT_TRUE(engine::IsAlive(ads)) << "the manager lives for the whole run";
  Step(3);
  EXPECT_EQ(network().showing(), nullptr);
  EXPECT_TRUE(ads->interstitialAd->CanShowAd());
}

// The developer's ads screen: one button per kind, on the game's manager. Release builds leave
// it out.
TEST_F(AdsTest, TheAdsTestScreenShowsEachKindOfAd) {
#ifdef PICKLEBALL_RELEASE_BUILD
  EXPECT_FALSE(engine::SceneManager::IsRegistered(content::kAdsTestScene));
#else
  engine::SceneManager::LoadSceneNow(content::kAdsTestScene);
  Step(3);
  AdmobManager* ads = AdmobManager::Instance();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(ads->interstitialAd && ads->rewardedAd);
  auto& ui = engine::Run::Get<engine::UISystem>();

  // Press returns false when the button cannot be pressed, and lastPressFailure then supplies the
  // reason for the message.
  ASSERT_TRUE(ui.Press("AdsTestCanvas/ShowBannerButton")) << ui.lastPressFailure();
  Step(2);
  ASSERT_NE(network().banner(), nullptr);
  EXPECT_TRUE(network().banner()->loaded && network().banner()->visible);

  ASSERT_TRUE(ui.Press("AdsTestCanvas/ShowInterstitialButton")) << ui.lastPressFailure();
  ASSERT_NE(network().showing(), nullptr);
  EXPECT_EQ(network().showing()->kind, LocalAdNetwork::Kind::Interstitial);
  Step(3);

  ASSERT_TRUE(ui.Press("AdsTestCanvas/ShowRewardedButton")) << ui.lastPressFailure();
  ASSERT_NE(network().showing(), nullptr);
  EXPECT_EQ(network().showing()->kind, LocalAdNetwork::Kind::Rewarded);
  // The press only opens the ad. The reward line may appear once frames have passed, and then
  // exactly once.
  EXPECT_FALSE(log->Has(engine::LogType::Info, "Rewarded Ad Given"));
  Step(3);
  EXPECT_EQ(log->Count("Rewarded Ad Given"), 1);

  // Started again over a running game, the screen's own manager makes way for the game's.
  engine::SceneManager::LoadSceneNow(content::kAdsTestScene);
  // Gives the second manager time to remove itself, so the search must find one object and
  // Instance must still be the first.
  Step(2);
  EXPECT_EQ(AdmobManager::Instance(), ads);
  EXPECT_EQ(engine::FindObjectsOfType<AdmobManager>().size(), 1u);
#endif
}

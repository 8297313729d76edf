#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Run.h"
#include "engine/ui/Rect.h"

// The ad network of this build: a local stand-in that serves test ads and draws them over the
// game in the window (a banner strip at the bottom, full-screen interstitial and rewarded ads
// with a countdown and a close button). Without a window a shown ad closes at the next frame.
// Every callback runs on the main thread, never inside the call that caused it. It is a
// platform overlay, so an ad that is showing survives a scene load.
//
// Faults (services configuration): "ads.init", "ads.load.<banner|interstitial|rewarded|appopen>"
// (fail:<message>, hang, delay:<s>), "ads.reward" = "no" (a rewarded ad closes unpaid).
class LocalAdNetwork final : public engine::System {
 public:
  enum class Kind { Banner, Interstitial, Rewarded, AppOpen };
  static const char* KindName(Kind kind);

  // One full-screen ad, loaded for one unit id. It can be shown once.
  struct FullScreenAd {
    Kind kind = Kind::Interstitial;
    std::string unitId;
    bool shown = false;
    // Raised once when the ad's full-screen view has closed.
    std::function<void()> onClosed;
    bool CanShowAd() const { return !shown; }
  };
  struct Banner {
    std::string unitId;
    bool loaded = false;
    bool visible = false;
    bool destroyed = false;
  };

  LocalAdNetwork();
  ~LocalAdNetwork() override;

  void Initialize(std::function<void()> onInitialized);
  bool initialized() const { return initialized_; }

  // The callback gets the ad, or the error's message.
  using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<std::string>)>;
  void Load(Kind kind, const std::string& unitId, LoadCallback done);
  // Opens the ad's view; for a rewarded ad onReward runs before the close once it is earned.
  void Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onReward = nullptr);

  std::shared_ptr<Banner> CreateBanner(const std::string& unitId);
  void LoadBanner(const std::shared_ptr<Banner>& banner);
  void DestroyBanner(const std::shared_ptr<Banner>& banner);

  // What is on the screen now.
  const FullScreenAd* showing() const { return showing_.get(); }
  const Banner* banner() const { return banner_.get(); }
  double secondsLeft() const { return secondsLeft_; }
  // The view's close button (the window's; tests press it too).
  void Close();

  void AfterRoutines() override;

  static constexpr double kInterstitialSeconds = 3.0;
  static constexpr double kRewardedSeconds = 5.0;
  // Frames a shown ad stays up without a window before it runs to its end (tests hold one open).
  int headlessFrames = 1;
  // The banner strip along the bottom of the screen, in screen pixels (origin bottom-left), or an
  // empty rectangle when no banner is on the screen.
  engine::Rect BannerArea() const;

 private:
  void Draw();
  void Finish(bool paid);
  // While a full-screen ad is up the game under it gets no input; the banner's strip keeps
  // presses from the UI below it.
  void UpdateInputCapture();

  bool initialized_ = false;
  std::shared_ptr<FullScreenAd> showing_;
  std::function<void()> reward_;
  bool rewardPaid_ = false;
  double secondsLeft_ = 0;
  int framesShown_ = 0;
  std::shared_ptr<Banner> banner_;
  int guiListener_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

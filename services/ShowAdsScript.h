#pragma once
// A developer's panel with one button per ad kind, to try the ads without playing to them. It
// exists only in builds for development (never in a release build).
#ifndef PICKLEBALL_RELEASE_BUILD

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

class ShowAdsScript : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> showBannerButton;
  engine::Ref<engine::Button> showInterstitialButton;
  engine::Ref<engine::Button> showRewardedButton;

  void Start() override;
  void AddListnerToBtns();
  // A banner is asked for twice: the first is replaced at once, as a second request does.
  void ShowBannerReferece();
  void ShowInterstialReference();
  void ShowRewardedReference();
};

#endif

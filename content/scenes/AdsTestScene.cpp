// "AdsTest": a developer's screen with a button for each ad kind, on the ad manager the game
// uses. Only builds for development have it.
#include "content/Content.h"

#ifndef PICKLEBALL_RELEASE_BUILD

#include "content/art/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/AdmobManager.h"
#include "services/ShowAdsScript.h"

namespace content {

namespace {
namespace pal = palette;
namespace ui = uikit;
}  // namespace

void RegisterAdsTestScene() {
  engine::SceneManager::Register(kAdsTestScene, [] {
    // Its own manager, for a run started in this scene; when the game's is already running
    // this copy removes itself and the buttons reach that one.
    auto* ads = engine::GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();
    ads->selectedPlatform = Platform::Android;
    ads->adMode = AdMode::Test;

    engine::GameObject* canvas = ui::CanvasRoot("AdsTestCanvas", 0);
    engine::GameObject* back = ui::Element("Background", canvas->transform(), ui::kCentre, ui::kCentre, {0, 0}, {0, 0});
    engine::RectTransform::Of(back)->Stretch();
    ui::Panel(back, pal::WallBase, 0.f);
    engine::GameObject* caption = ui::Element("Caption", canvas->transform(), ui::kTop, ui::kTop, {0, -120}, {1200, 90});
    ui::Label("Text", caption->transform(), "ADS TEST", 72.f, pal::Accent);

    auto* panel = canvas->AddComponent<ShowAdsScript>();
    const engine::Vector2 size{620, 120};
    auto button = [&](const char* name, const char* caption, float y) {
      return ui::TextButton(name, canvas->transform(), ui::kCentre, ui::kCentre, {0, y}, size, caption, pal::AccentBlue,
                            pal::TextLight, 48.f);
    };
    panel->showBannerButton = button("ShowBannerButton", "SHOW BANNER", 170.f);
    panel->showInterstitialButton = button("ShowInterstitialButton", "SHOW INTERSTITIAL", 0.f);
    panel->showRewardedButton = button("ShowRewardedButton", "SHOW REWARDED", -170.f);
  });
}

}  // namespace content

#endif

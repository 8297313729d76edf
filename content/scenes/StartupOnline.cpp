/*
 * Builds the start-up screen in code and wires its parts together: the backdrop, loading bar,
 * popups, remote configuration, version gate, online start-up and ads. The pieces that must not
 * run yet are left disabled or inactive, and pointers to them go to a SplashManager, which is
 * built last. The logo is a template that the splash loads by key, so RegisterStartupTemplates has
 * to be called before BuildStartupSplash. Once instantiated, the logo runs its own timed animation
 * and reports its end to the logo component on the same object. Sound goes through a small adapter
 * over the SoundManager singleton.
 */
#include "content/scenes/StartupOnline.h"

#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "content/art/Palette.h"
#include "content/ui/UiKit.h"
#include "data/GameDataAccessor.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "data/RuntimeVariables.h"
#include "services/AdmobManager.h"
#include "services/AppVersionChecker.h"
#include "services/FbRCManager.h"
#include "services/FirebaseInitializer.h"
#include "services/LoadingPanel.h"
#include "services/SplashManager.h"

namespace content {

namespace {

namespace ui = uikit;
namespace pal = palette;

// The logo's animation: it fades and grows in, holds, and signals its end like an animation
// state would.
class LogoAnimation : public engine::Behaviour {
 public:
  LogoAnimation() = default;
  // Used as a divisor in Update, so it must stay above zero.
  float fadeIn = 0.6f;
  // Counted from the first update and including the fade, so the logo holds at full strength for
  // 2.0 - 0.6 = 1.4 seconds. A value below fadeIn would end the animation before the logo is fully
  // visible.
  float length = 2.f;
  void Update() override {
    // Once the end has been signalled nothing more happens, so OnStateExit is called a single time
    // even if the object lives on.
    if (ended_) return;
    t_ += engine::Time::deltaTime();
    // Progress from 0 to 1, capped so that a long frame cannot overshoot. At t_ = 0.3 it is 0.5,
    // which gives an alpha of 0.5 and a scale of 0.95.
    const float k = std::min(1.f, t_ / fadeIn);
    if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) group->alpha = k;
    // Scales the first child and not the canvas root, so the card must remain the first thing
    // BuildLogo puts under the root. With no children this step is skipped.
    if (engine::GameObject* card = gameObject()->transform()->childCount() ? gameObject()->transform()->GetChild(0)->gameObject() : nullptr)
      card->transform()->set_localScale(engine::Vector3(0.9f + 0.1f * k));
    if (t_ >= length) {
      ended_ = true;
      if (auto* logo = gameObject()->GetComponent<::MoravelLogo>()) logo->OnStateExit();
    }
  }

 private:
  float t_ = 0.f;
  bool ended_ = false;
};

engine::GameObject* BuildLogo() {
  engine::GameObject* root = ui::CanvasRoot("MoravelLogo", 5);
  // Starts invisible, so the logo does not flash at full strength before the first update sets the
  // alpha.
  root->AddComponent<engine::CanvasGroup>()->alpha = 0.f;
  engine::GameObject* card = ui::Element("Card", root->transform(), ui::kCentre, ui::kCentre, {0, 60}, {900, 420});
  engine::GameObject* ball = ui::Element("Ball", card->transform(), ui::kTop, ui::kTop, {0, 0}, {150, 150});
  ui::Panel(ball, pal::Ball, 75.f)->raycastTarget = false;
  engine::GameObject* name = ui::Element("Name", card->transform(), ui::kCentre, ui::kCentre, {0, -40}, {900, 150});
  ui::Label("Text", name->transform(), "MORAVEL", 130.f, pal::TextLight);
  engine::GameObject* sub = ui::Element("Games", card->transform(), ui::kBottomLeft, ui::kBottomLeft, {0, 0}, {900, 70});
  // Replaces the bottom-left placement given on creation with a bottom-centre one of the same
  // size, so the line sits centred under the name.
  engine::RectTransform::Of(sub)->Place({0.5f, 0.f}, {0.5f, 0.f}, {0, 0}, {900, 70});
  ui::Label("Text", sub->transform(), "G A M E S", 52.f, pal::Accent);
  // LogoAnimation looks for this component on its own object when it ends, so both have to be on
  // the root.
  root->AddComponent<::MoravelLogo>();
  root->AddComponent<LogoAnimation>();
  return root;
}

// Handles to the parts that the caller wires up afterwards. The note stays null unless the popup
// was built with one, so check it before use.
struct Popup {
  engine::GameObject* root = nullptr;
  engine::Button* button = nullptr;
  engine::Text* note = nullptr;
};

// A dimmed screen with a card: title, message, an optional small note and one button.
Popup BuildPopup(const std::string& name, engine::Transform* parent, const std::string& title, const std::string& body,
                 const std::string& caption, const std::string& buttonName, bool withNote) {
  Popup p;
  p.root = engine::GameObject::Create(name, parent);
  engine::RectTransform::Of(p.root)->Stretch();
  ui::Panel(p.root, pal::Dim, 0.f);
  engine::GameObject* card = ui::Element("Card", p.root->transform(), ui::kCentre, ui::kCentre, {0, 0}, {1040, 560});
  ui::Panel(card, pal::PanelDark, 36.f);
  engine::GameObject* t = ui::Element("Title", card->transform(), ui::kTop, ui::kTop, {0, -40}, {960, 110});
  ui::Label("Text", t->transform(), title, 76.f, pal::Accent);
  engine::GameObject* b = ui::Element("Message", card->transform(), ui::kTop, ui::kTop, {0, -165}, {960, 140});
  ui::Label("Text", b->transform(), body, 44.f, pal::TextLight)->wrap = true;
  if (withNote) {
    // Created empty; for the update popup the version gate receives this text as storeLinkText.
    engine::GameObject* n = ui::Element("Link", card->transform(), ui::kTop, ui::kTop, {0, -300}, {960, 60});
    p.note = ui::Label("Text", n->transform(), "", 32.f, pal::StandStep);
  }
  p.button = ui::TextButton(buttonName, card->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 50}, {420, 120}, caption,
                            pal::AccentBlue, pal::TextLight, 54.f);
  // Every popup starts hidden, and whoever receives its root decides when to show it.
  p.root->SetActive(false);
  return p;
}

// The sound service as the splash uses it.
class StartupSound : public SplashSound {
 public:
  void LoadVolumeSettings() override {
    // The singleton is looked up on each call and not stored, so the adapter works whenever the
    // service appears and does nothing while there is none.
    if (SoundManager* s = SoundManager::Instance()) s->LoadVolumeSettings();
  }
  void PlayMainMenuMusic(bool fadeIn) override {
    if (SoundManager* s = SoundManager::Instance()) s->PlayMainMenuMusic(fadeIn);
  }
  void SetSourceVolumes(float sfxVolume, float musicVolume) override {
    SoundManager* s = SoundManager::Instance();
    if (!s) return;
    // The two sources are checked separately, so a missing one does not keep the other from
    // getting its volume.
    if (s->sfxSource) s->sfxSource->set_volume(sfxVolume);
    if (s->musicSource) s->musicSource->set_volume(musicVolume);
  }
};

}  // namespace

void RegisterStartupTemplates() { engine::Resources::RegisterTemplate(kMoravelLogoTemplate, BuildLogo); }

void BuildStartupSplash() {
  // Behind everything: the splash's plain backdrop.
  engine::GameObject* backdrop = ui::CanvasRoot("SplashBackdrop", 0);
  engine::GameObject* fill = ui::Element("Fill", backdrop->transform(), ui::kCentre, ui::kCentre, {0, 0}, {100, 100});
  // Overrides the 100 by 100 size given above, so the fill covers the whole canvas.
  engine::RectTransform::Of(fill)->Stretch();
  ui::Panel(fill, pal::WallBase, 0.f)->raycastTarget = false;

  // The loading bar along the bottom; its component waits disabled for the version gate.
  engine::GameObject* loadingCanvas = ui::CanvasRoot("LoadingCanvas", 6);
  engine::GameObject* barBox = ui::Element("LoadingPanel", loadingCanvas->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 90}, {1100, 120});
  engine::GameObject* title = ui::Element("Title", loadingCanvas->transform(), ui::kTop, ui::kTop, {0, -70}, {1400, 130});
  ui::Label("Text", title->transform(), "PICKLEBALL", 96.f, pal::Accent);
  engine::GameObject* caption = ui::Element("Caption", barBox->transform(), ui::kTop, ui::kTop, {0, 0}, {1100, 60});
  ui::Label("Text", caption->transform(), "LOADING", 40.f, pal::TextLight);
  engine::GameObject* track = ui::Element("Bar", barBox->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 0}, {1100, 36});
  ui::Panel(track, pal::Steel, 18.f);
  auto* slider = track->AddComponent<engine::Slider>();
  // The slider only displays progress, so the player must not be able to drag it.
  slider->interactable = false;
  engine::GameObject* barFill = engine::GameObject::Create("Fill", track->transform());
  engine::RectTransform::Of(barFill)->Stretch();
  ui::Panel(barFill, pal::Accent, 18.f)->raycastTarget = false;
  slider->fillRect = engine::RectTransform::Of(barFill);
  auto* loading = barBox->AddComponent<LoadingPanel>();
  loading->loadingBar = slider;
  loading->loadDuration = 3.f;
  // Disables the component but leaves its object active, so the bar is visible from the start
  // while its loading does not run.
  loading->set_enabled(false);

  // Popups above the logo and the bar.
  engine::GameObject* popups = ui::CanvasRoot("StartupPopups", 20);
  Popup offline = BuildPopup("NoInternetPopup", popups->transform(), "No internet connection",
                             "Please check your connection and try again.", "Retry", "RetryButton", false);
  Popup failed = BuildPopup("StartupFailedPopup", popups->transform(), "Could not connect",
                            "The game could not reach its online services. Please try again.", "Retry", "RetryButton", false);
  Popup update = BuildPopup("UpdatePopup", popups->transform(), "Update required",
                            "A newer version is available. Please update to continue.", "Update", "UpdateButton", true);
  // Hidden separately from its popup, so showing the popup does not by itself show the button. The
  // version gate gets a pointer to the button and can enable it on its own.
  update.button->gameObject()->SetActive(false);

  // The remote configuration: the first key is the latest app version.
  engine::GameObject* rcObject = engine::GameObject::Create("FbRCManager");
  auto* rc = rcObject->AddComponent<FbRCManager>();
  rc->remoteConfigs = {{"latest_app_version", ""}};

  engine::GameObject* gateObject = engine::GameObject::Create("AppVersionChecker");
  auto* gate = gateObject->AddComponent<AppVersionChecker>();
  gate->updatePopup = update.root;
  gate->updateButton = update.button;
  gate->storeLinkText = update.note;
  // Evaluated when the gate asks for the link, not while the scene is built, so the global
  // settings may be filled in later. Without the runtime variables or their settings it returns an
  // empty string.
  gate->storeLink = [] {
    RuntimeVariables* vars = RuntimeVariables::Instance();
    return vars && vars->globalSettings ? vars->globalSettings->thisGameLinkAndriod : std::string();
  };

  // The online start-up waits inactive until the splash wakes it.
  engine::GameObject* onlineObject = engine::GameObject::Create("FirebaseInitializer");
  auto* online = onlineObject->AddComponent<FirebaseInitializer>();
  online->noInternetPopup = offline.root;
  online->retryConnectionBtn = offline.button;
  online->startupFailedPopup = failed.root;
  online->startupRetryBtn = failed.button;
  online->remoteConfigManager = rc;
  onlineObject->SetActive(false);

  // The ad manager waits inactive until the splash wakes it at 1.0 s.
  engine::GameObject* adsObject = engine::GameObject::Create("AdmobManager");
  // Switched off before the component is added, so the manager never sits on an active object here
  // and its platform and mode are set before anything wakes it.
  adsObject->SetActive(false);
  auto* ads = adsObject->AddComponent<AdmobManager>();
  ads->selectedPlatform = Platform::Android;
  ads->adMode = AdMode::Test;

  engine::GameObject* splashObject = engine::GameObject::Create("SplashManager");
  // Built last, because it takes pointers to the online start-up, the loading panel and the ad
  // manager made above.
  auto* splash = splashObject->AddComponent<SplashManager>();
  splash->firebaseInitializer = online;
  splash->loadindPanel = loading;
  splash->admobManager = ads;
  // Loaded as a template and not placed in the scene here, so no logo exists until one is
  // instantiated from it.
  splash->moravelLogo = engine::Resources::Load<engine::Template>(kMoravelLogoTemplate);
  splash->initalCoins = 0;
  splash->initalDiamonds = 0;
  splash->unlockLevel = 1;
  splash->testMode = false;
  splash->playerName = "Player";
  splash->sound = std::make_shared<StartupSound>();
}

}  // namespace content

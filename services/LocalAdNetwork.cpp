#include "services/LocalAdNetwork.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/online/MainThreadDispatcher.h"
#include "engine/online/ServicesConfig.h"
#include "engine/render/GuiContext.h"
#include "engine/render/Screen.h"

using engine::online::FaultOutcome;
using engine::online::MainThreadDispatcher;

namespace {

// The banner's height at a screen 720 pixels high; it grows with taller screens.
constexpr float kBannerHeight = 60.f;
constexpr float kBannerReferenceHeight = 720.f;

FaultOutcome Fault(const std::string& key) { return engine::online::ServicesConfig::Current().faults().Outcome(key); }

// Runs fn as the fault plan says for key: never, after a delay in game time, or at the next
// frame; a failure hands its message over instead.
void Scripted(const std::string& key, std::weak_ptr<bool> alive, std::function<void(std::optional<std::string>)> fn) {
  const FaultOutcome o = Fault(key);
  if (o.kind == FaultOutcome::Kind::Hang) return;
  std::optional<std::string> error;
  if (o.kind == FaultOutcome::Kind::Fail) error = o.message.empty() ? std::string("No fill") : o.message;
  const double due = o.kind == FaultOutcome::Kind::Delay ? engine::Time::timeAsDouble() + o.seconds : 0;
  auto step = std::make_shared<std::function<void()>>();
  *step = [alive, fn, error, due, weak = std::weak_ptr<std::function<void()>>(step)] {
    if (alive.expired()) return;
    if (engine::Time::timeAsDouble() + 1e-9 < due) {
      if (auto self = weak.lock()) MainThreadDispatcher::Post([self] { (*self)(); });
      return;
    }
    fn(error);
  };
  MainThreadDispatcher::Post([step] { (*step)(); });
}

}  // namespace

const char* LocalAdNetwork::KindName(Kind kind) {
  switch (kind) {
    case Kind::Banner: return "banner";
    case Kind::Interstitial: return "interstitial";
    case Kind::Rewarded: return "rewarded";
    case Kind::AppOpen: return "appopen";
  }
  return "?";
}

LocalAdNetwork::LocalAdNetwork() = default;

// The GUI may already be gone at the end of the process, so the network never reaches back to
// it: its listener and its input claims hold alive_ and lapse with it.
LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Initialize(std::function<void()> onInitialized) {
  Scripted("ads.init", alive_, [this, onInitialized](std::optional<std::string> error) {
    if (error) {
      engine::Log::Warning("The ad network did not start: " + *error);
      return;
    }
    initialized_ = true;
    if (onInitialized) onInitialized();
  });
}

void LocalAdNetwork::Load(Kind kind, const std::string& unitId, LoadCallback done) {
  if (unitId.empty()) {
    MainThreadDispatcher::Post([done, alive = std::weak_ptr<bool>(alive_)] {
      if (!alive.expired() && done) done(nullptr, std::string("Invalid ad unit id"));
    });
    return;
  }
  Scripted(fmt::format("ads.load.{}", KindName(kind)), alive_, [kind, unitId, done](std::optional<std::string> error) {
    if (!done) return;
    if (error) {
      done(nullptr, error);
      return;
    }
    auto ad = std::make_shared<FullScreenAd>();
    ad->kind = kind;
    ad->unitId = unitId;
    done(ad, std::nullopt);
  });
}

void LocalAdNetwork::Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onReward) {
  if (!ad || !ad->CanShowAd()) return;
  // One view at a time: a second ad asked for over an open one closes that one first.
  if (showing_) Finish(false);
  ad->shown = true;
  showing_ = ad;
  reward_ = std::move(onReward);
  rewardPaid_ = false;
  framesShown_ = 0;
  secondsLeft_ = ad->kind == Kind::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
  UpdateInputCapture();
}

engine::Rect LocalAdNetwork::BannerArea() const {
  if (!banner_ || !banner_->visible || !banner_->loaded || showing_) return {};
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  if (w <= 0.f || h <= 0.f) return {};
  return {0.f, 0.f, w, kBannerHeight * std::max(1.f, h / kBannerReferenceHeight)};
}

void LocalAdNetwork::UpdateInputCapture() {
  auto* in = engine::Run::Find<engine::InputSystem>();
  if (!in) return;
  // Claimed through alive_, so the claims end with the network.
  in->SetOverlayCapture(alive_, showing_ != nullptr);
  in->SetPointerShield(alive_, BannerArea());
}

void LocalAdNetwork::Close() {
  if (!showing_) return;
  // A rewarded ad closed before its countdown ran out earns nothing.
  Finish(showing_->kind == Kind::Rewarded && secondsLeft_ <= 0);
}

void LocalAdNetwork::Finish(bool paid) {
  std::function<void()> reward = std::move(reward_);
  reward_ = nullptr;
  // The reward is paid while the ad is still on the screen, then the view closes.
  if (paid && reward && !rewardPaid_ && Fault("ads.reward").raw != "no") {
    rewardPaid_ = true;
    reward();
  }
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  showing_.reset();
  UpdateInputCapture();
  if (ad && ad->onClosed) {
    auto closed = ad->onClosed;
    closed();
  }
}

void LocalAdNetwork::AfterRoutines() {
  // The window's GUI may come up after the network.
  if (!guiListener_ && !engine::Application::isHeadless())
    if (auto* gui = engine::Run::Find<engine::GuiContext>()) guiListener_ = gui->onImmediateGui.AddFunction([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) Draw();
      });
  // The banner comes and goes with loads, and the screen may change size.
  UpdateInputCapture();
  if (!showing_) return;
  ++framesShown_;
  if (engine::Application::isHeadless()) {
    // Nobody to watch it: the ad runs to its end at once (the frame after it was shown).
    if (framesShown_ >= headlessFrames) {
      secondsLeft_ = 0;
      Finish(showing_->kind == Kind::Rewarded);
    }
    return;
  }
  secondsLeft_ = std::max(0.0, secondsLeft_ - static_cast<double>(engine::Time::unscaledDeltaTime()));
}

std::shared_ptr<LocalAdNetwork::Banner> LocalAdNetwork::CreateBanner(const std::string& unitId) {
  auto b = std::make_shared<Banner>();
  b->unitId = unitId;
  return b;
}

void LocalAdNetwork::LoadBanner(const std::shared_ptr<Banner>& banner) {
  if (!banner) return;
  // The view shows as soon as it is loaded, as a banner view does.
  banner_ = banner;
  banner->visible = true;
  if (banner->unitId.empty()) return;
  Scripted("ads.load.banner", alive_, [banner](std::optional<std::string> error) {
    if (!error && !banner->destroyed) banner->loaded = true;
  });
}

void LocalAdNetwork::DestroyBanner(const std::shared_ptr<Banner>& banner) {
  if (!banner) return;
  banner->destroyed = true;
  banner->visible = false;
  if (banner_ == banner) banner_.reset();
}

void LocalAdNetwork::Draw() {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  if (screen.x <= 0 || screen.y <= 0) return;
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;
  const float scale = std::max(1.f, screen.y / 720.f);
  const engine::Rect bannerArea = BannerArea();
  if (bannerArea.height > 0.f) {
    const float fb = ImGui::GetIO().DisplayFramebufferScale.y > 0 ? ImGui::GetIO().DisplayFramebufferScale.y : 1.f;
    const float h = bannerArea.height / fb;
    ImGui::SetNextWindowPos({0, screen.y - h});
    ImGui::SetNextWindowSize({screen.x, h});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(250, 214, 64, 255));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(30, 30, 30, 255));
    ImGui::Begin("##AdBanner", nullptr, flags);
    ImGui::SetWindowFontScale(1.4f * scale);
    const char* text = "Test ad - banner";
    const ImVec2 size = ImGui::CalcTextSize(text);
    ImGui::SetCursorPos({(screen.x - size.x) * 0.5f, (h - size.y) * 0.5f});
    ImGui::TextUnformatted(text);
    ImGui::End();
    ImGui::PopStyleColor(2);
  }
  if (!showing_) return;
  const bool rewarded = showing_->kind == Kind::Rewarded;
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize(screen);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, rewarded ? IM_COL32(28, 60, 40, 255) : IM_COL32(24, 32, 64, 255));
  ImGui::Begin("Advertisement (test)", nullptr, flags);
  ImGui::SetWindowFontScale(2.2f * scale);
  const char* title = "Advertisement (test)";
  ImVec2 size = ImGui::CalcTextSize(title);
  ImGui::SetCursorPos({(screen.x - size.x) * 0.5f, screen.y * 0.32f});
  ImGui::TextUnformatted(title);
  ImGui::SetWindowFontScale(1.4f * scale);
  const std::string line = rewarded ? (secondsLeft_ > 0 ? fmt::format("Reward in {}", int(secondsLeft_ + 0.999))
                                                       : std::string("Reward earned!"))
                                    : (secondsLeft_ > 0 ? fmt::format("Ad ends in {}", int(secondsLeft_ + 0.999))
                                                        : std::string("Thanks for watching"));
  size = ImGui::CalcTextSize(line.c_str());
  ImGui::SetCursorPos({(screen.x - size.x) * 0.5f, screen.y * 0.46f});
  ImGui::TextUnformatted(line.c_str());
  const std::string kind = rewarded ? "Rewarded video" : "Interstitial";
  size = ImGui::CalcTextSize(kind.c_str());
  ImGui::SetCursorPos({(screen.x - size.x) * 0.5f, screen.y * 0.56f});
  ImGui::TextDisabled("%s", kind.c_str());
  // Close in the top-right corner; an interstitial's only after its countdown.
  const bool canClose = rewarded || secondsLeft_ <= 0;
  const char* label = rewarded && secondsLeft_ <= 0 ? "Claim reward" : "Close";
  // As wide as its caption needs: "Claim reward" is twice as long as "Close".
  const ImVec2 button{std::max(150.f * scale, ImGui::CalcTextSize(label).x + 40.f * scale), 54.f * scale};
  ImGui::SetCursorPos({screen.x - button.x - 24.f * scale, 24.f * scale});
  if (!canClose) ImGui::BeginDisabled();
  const bool close = ImGui::Button(label, button);
  if (!canClose) ImGui::EndDisabled();
  ImGui::End();
  ImGui::PopStyleColor();
  if (close) Close();
}

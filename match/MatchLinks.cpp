#include "match/MatchLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/World.h"
#include "engine/render/Volume.h"
#include "match/HudUI.h"

namespace {
MatchLinks::Fallback g_fallback;
engine::Ref<HudUI> g_hud;
engine::Event<std::string> g_playerScore;
engine::Event<std::string> g_aiScore;
const bool g_reset = engine::Run::OnReset([] {
  g_fallback = MatchLinks::Fallback{};
  g_hud.reset();
});
}  // namespace

MatchLinks::Fallback& MatchLinks::fallback() { return g_fallback; }

bool MatchLinks::IsMobile() { return g_fallback.mobile; }
int MatchLinks::PlayerScore() { return g_fallback.playerScore; }
int MatchLinks::AIScore() { return g_fallback.aiScore; }
PlayerType MatchLinks::CurrentServer() { return g_fallback.currentServer; }
std::string MatchLinks::AiNameSelected() { return g_fallback.aiNameSelected; }
int MatchLinks::AiSelectedNum() { return g_fallback.aiSelectedNum; }
void MatchLinks::SetHud(HudUI* hud) { g_hud = hud; }
HudUI* MatchLinks::Hud() { return g_hud.get(); }

void MatchLinks::ResetForQuit() {
  g_hud.reset();
  g_fallback.aiScore = 0;
  g_fallback.playerScore = 0;
  g_fallback.isMatchStarted = false;
  g_fallback.currentLevelSelected = g_fallback.lastEnvSelected;
}

void MatchLinks::SetCourtDepthOfField(bool on) {
  g_fallback.depthOfField = on;
  // Until the court dresser registers itself, switch the loaded volume's override directly.
  engine::World::Get().ForEachObject([&](engine::GameObject* go) {
    if (auto* v = go->GetComponent<engine::Volume>(); v && v->profile && v->profile->depthOfField)
      v->profile->depthOfField->active = on;
  });
}

engine::Event<std::string>& MatchLinks::OnPlayerScoreUpdated() { return g_playerScore; }
engine::Event<std::string>& MatchLinks::OnAIScoreUpdated() { return g_aiScore; }

bool MatchLinks::HasConductor() { return false; }
GamePlayTopBar* MatchLinks::ConductorTopBar() { return nullptr; }
engine::Transform* MatchLinks::ConductorPlayerHitter() { return nullptr; }
void MatchLinks::StartGameAfterCutScene() {}

std::string MatchLinks::ProfilePlayerName() { return g_fallback.profileName; }
int MatchLinks::LastCharacterSelected() { return g_fallback.lastCharacterSelected; }

void MatchLinks::ShowInterstitialAd() { ++g_fallback.interstitialsShown; }
void MatchLinks::HideBanner() { ++g_fallback.bannersHidden; }
void MatchLinks::PlayMenuMusicWithFade() {
  ++g_fallback.menuMusicStarts;
  g_fallback.musicVolume = 1.f;
}

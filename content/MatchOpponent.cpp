#include <optional>

#include "content/Match.h"
#include "content/Opponent.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Run.h"
#include "match/GameManager.h"
#include "players/AIHitt.h"
#include "players/AiAim.h"
#include "players/AiPlayer.h"

namespace content {

namespace {

AiPlayer* AsOpponent(engine::Component* c) { return dynamic_cast<AiPlayer*>(c); }

// The computer opponent's own calls, as the conductor reaches them.
OpponentLinks ComputerOpponent() {
  OpponentLinks links;
  links.root = [](engine::GameObject* made) -> engine::Component* { return made->GetComponent<AiPlayer>(); };
  links.hitter = [](engine::Component* c) -> HitterBase* {
    AiPlayer* ai = AsOpponent(c);
    return ai ? ai->aiHit.get() : nullptr;
  };
  links.wire = [](engine::Component* c, engine::Component* aim, engine::Collider* zone) {
    AiPlayer* ai = AsOpponent(c);
    if (!ai) return;
    if (ai->aiHit) ai->aiHit->aiAim = dynamic_cast<AiAim*>(aim);
    ai->SetAiZone(zone);
  };
  links.serve = [](engine::Component* c) {
    if (AiPlayer* ai = AsOpponent(c)) ai->SetAIService();
  };
  links.receive = [](engine::Component* c) {
    if (AiPlayer* ai = AsOpponent(c)) ai->SetAILocomotion();
  };
  return links;
}

std::optional<OpponentLinks> g_links;
const bool g_reset = engine::Run::OnReset([] { g_links.reset(); });

}  // namespace

void SetMatchOpponentLinks(OpponentLinks links) {
  (void)g_reset;
  g_links = std::move(links);
}

void WireMatchOpponent(GameManager& conductor) {
  conductor.aiPlayerPrefab = engine::Resources::Load<engine::Template>(kMatchOpponentTemplate);
  conductor.opponentLinks = g_links ? *g_links : ComputerOpponent();
  conductor.aiAim = BuildAiAim();
  BuildOpponentNavSurface();
}

}  // namespace content

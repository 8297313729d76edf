#include "content/Match.h"
#include "engine/assets/Resources.h"
#include "engine/core/Run.h"
#include "match/GameManager.h"

namespace content {

namespace {
OpponentLinks g_links;
const bool g_reset = engine::Run::OnReset([] { g_links = OpponentLinks{}; });
}  // namespace

void SetMatchOpponentLinks(OpponentLinks links) {
  (void)g_reset;
  g_links = std::move(links);
}

// The opponent's template and calls come with its folder; without them a match has no opponent
// and its set-up stops with an error.
void WireMatchOpponent(GameManager& conductor) {
  conductor.aiPlayerPrefab = engine::Resources::Load<engine::Template>(kMatchOpponentTemplate);
  conductor.opponentLinks = g_links;
}

}  // namespace content

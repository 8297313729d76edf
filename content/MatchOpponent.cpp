/*
 * Gives the conductor a loaded opponent template and a newly built aim marker; the navigation
 * surface is built but not stored on it.
 */
#include "content/Match.h"
#include "content/Opponent.h"
#include "engine/assets/Resources.h"
#include "match/GameManager.h"
#include "players/AiAim.h"

namespace content {

void WireMatchOpponent(GameManager& conductor) {
  conductor.aiPlayerPrefab = engine::Resources::Load<engine::Template>(kMatchOpponentTemplate);
  conductor.aiAim = BuildAiAim();
  BuildOpponentNavSurface();
}

}  // namespace content

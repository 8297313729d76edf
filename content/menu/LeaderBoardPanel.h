#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace content {

// The leaderboard overlay, built inactive under the menu's canvas; its store is a scene object
// of its own (FirebaseLeaderBoardManager), found when the board opens.
engine::GameObject* BuildLeaderBoardPanel(engine::Transform* canvas);

}  // namespace content

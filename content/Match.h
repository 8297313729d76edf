#pragma once
#include <memory>
#include <vector>

class GameManager;
namespace engine {
class Template;
}

// The match's editor data: the "GamePlay" scene, the placeholder menu, the result panels and the
// opening cut-scenes.
namespace content {
inline constexpr const char* kGamePlayScene = "GamePlay";
inline constexpr const char* kUIScene = "UIScene";
inline constexpr const char* kMatchPlayerTemplate = "Match/Player";
inline constexpr const char* kWinPanelTemplate = "Match/WinPanel";
inline constexpr const char* kLosePanelTemplate = "Match/LosePanel";
// The computer opponent's template.
inline constexpr const char* kMatchOpponentTemplate = "Players/AiPlayer";  // as the opponent's folder registers it

// Gives the conductor the opponent's template (whose root is a `MatchCharacter`; a test may
// register its own under the same name), the aim marker and the opponent's navigation surface.
void WireMatchOpponent(GameManager& conductor);
// The opening cut-scenes a match draws from.
std::vector<std::shared_ptr<engine::Template>> CutsceneTemplates();

// A match started without the versus window (the placeholder menu, the game's direct start): a
// fresh match state and an opponent drawn as the versus window would, another character than
// the player's, with a name from the opponent names.
void PrepareQuickMatch();

void RegisterGamePlayScene();
void RegisterUIScene();
void RegisterResultPanelTemplates();
void RegisterCutsceneTemplates();
}  // namespace content

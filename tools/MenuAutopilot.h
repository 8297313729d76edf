#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frontend/PanelType.h"

namespace engine {
class GameObject;
}

// The autoplay bot's menu side: it looks at each panel for a moment and presses what a player
// heading for a match would (Play, Career, the highlighted level, a name and Save on the first
// run), and presses Continue on the match's result panel, back to the menu. Presses go through
// the UI as taps do, so nothing a player could not tap is pressed. A full-screen ad is watched to
// its end and closed, as a player would.
class MenuAutopilot : public engine::Behaviour {
 public:
  MenuAutopilot() = default;

  // Seconds a panel is looked at before its button is pressed.
  float lookTime = 1.2f;
  // Mode selection is pressed once its buttons have slid in.
  float modeLookTime = 2.3f;
  // Seconds the result panel is looked at before Continue.
  float resultLookTime = 2.f;
  // The name typed on the first run.
  std::string playerName = "Ace";
  // Plays a tournament (from the mode selection's Tournament button) instead of career matches.
  bool playTournament = false;
  // Seconds the champion's ladder is looked at.
  float championLookTime = 2.5f;

  // Makes the bot on its own object, surviving scene loads.
  static MenuAutopilot* Create();

  // Matches left for the menu again since the bot was made.
  int roundTrips() const { return roundTrips_; }
  bool inMenu() const;
  // The tournament ended: the player was crowned or lost a match.
  bool tournamentOver() const { return tournamentOver_; }

  void Update() override;

 private:
  void ActOnPanel(PanelType panel, engine::GameObject* root);
  // Presses the named control under root (or anywhere when root is none); false when it is not
  // there or a player could not tap it.
  bool PressNamed(engine::GameObject* root, const std::string& name);

  PanelType seen_ = PanelType::None;
  float seenAt_ = 0.f;
  bool acted_ = false;
  bool inMatch_ = false;
  float resultAt_ = -1.f;
  float adEndedAt_ = -1.f;
  int roundTrips_ = 0;
  bool inTournament_ = false;
  bool tournamentOver_ = false;
  int ladderRound_ = 0;
};

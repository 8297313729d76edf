#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "match/LevelRenderers.h"
#include "data/MatchedPlayers.h"
#include "modes/PlayersData.h"
#include "modes/RowData.h"

// The knock-out ladder of the tournament panel: a new tournament shuffles the entrants and the
// player into pairings; each won match moves the ladder on a round (the player goes through,
// every other pairing is a coin toss) until the player is crowned in the last row. The pairings
// live in the run-time state, so the ladder is redrawn whenever the menu shows the panel.
class TournamentSystem : public engine::Behaviour {
 public:
  TournamentSystem() = default;

  // Character avatars, indexed like the characters.
  std::shared_ptr<LevelRenderers> avatars;
  engine::Ref<engine::GameObject> confettiParticles;
  // Enabled for the champion.
  engine::Ref<engine::Behaviour> tor_animator;
  // The computer entrants.
  std::vector<PlayersData> playerNames;
  // The ladder's rows in display order; the last is the champion's.
  std::vector<engine::Ref<RowData>> rowData;
  engine::Color playerTextColor{0.f, 1.f, 0.f, 1.f};
  engine::Color defaultTextColor{1.f, 1.f, 1.f, 1.f};
  engine::Ref<engine::Button> playBtn;

  static constexpr float kAnimatorDelay = 0.5f;
  static constexpr float kConfettiDelay = 1.f;

  // Loads the player's match.
  void PlayBtnReference();
  // The RowData of the panel's active children, in hierarchy order.
  void GetAllRowData();
  // Empties both pairing lists and the rows' names.
  void ClearSelectedPlayerNames();
  // This tournament's entrants (the player last), shuffled, then paired into the rows.
  void AssignPlayerNamesToRows();
  // Pairs the names in order into a new round, then refills the rows from every round so far.
  void UpdatePlayerList(const std::vector<PlayersData>& names);
  // Moves the ladder on after a won match; the player is crowned after the final.
  void OnPlayerWin();
  // The avatar of an entrant: the player's own, else the first entrant of that name's.
  std::shared_ptr<engine::Sprite> GetPlayerAvatar(const std::string& name, bool isPlayer) const;
  void SetPlayerTextColor(RowData& row, bool isPlayer) const;

  bool isChampion() const { return champion_; }
  const std::vector<PlayersData>& entrants() const { return allPlayers; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine AnimatorWithDelay();
  // The player in the last row, with the animation and then the confetti.
  void ShowChampion();
  PlayersData PlayerEntry() const;
  void RefillRows();
  // The round the ladder was last moved on for, so a second showing does not move it again.
  int RoundApplied() const;

  std::vector<PlayersData> allPlayers;
  bool champion_ = false;
};

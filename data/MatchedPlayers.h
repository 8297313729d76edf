#pragma once
#include <string>

// One pairing of the tournament ladder.
class MatchedPlayers {
 public:
  MatchedPlayers() = default;
  MatchedPlayers(std::string first, std::string second)
      : player1Name(std::move(first)), player2Name(std::move(second)) {}

  std::string player1Name;
  std::string player2Name;
  // Which side, if any, is the human player (an entrant may carry the player's name).
  bool player1IsPlayer = false;
  bool player2IsPlayer = false;

  bool HasPlayer() const { return player1IsPlayer || player2IsPlayer; }

  // True when either side is exactly this name.
  bool HasName(const std::string& name) const { return player1Name == name || player2Name == name; }
};

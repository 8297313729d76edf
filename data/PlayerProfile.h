#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/PlayerStats.h"

// The current player: a display name, an identifier for this run and the statistics.
class PlayerProfile {
 public:
  // A profile with the name (none is allowed), a new identifier and fresh stats.
  explicit PlayerProfile(std::optional<std::string> playerName);

  std::optional<std::string> PlayerName;
  // A random identifier in the 36-character hyphenated form, new with every profile and never
  // saved, so it changes with every launch.
  const std::string& PlayerID() const { return playerID_; }
  // Shared with the save record once the profile is saved.
  const std::shared_ptr<PlayerStats>& Stats() const { return stats; }
  void set_Stats(std::shared_ptr<PlayerStats> value) { stats = std::move(value); }

 private:
  std::string playerID_;
  std::shared_ptr<PlayerStats> stats;
};

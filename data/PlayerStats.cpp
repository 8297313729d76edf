#include "data/PlayerStats.h"

#include <algorithm>

#include "engine/core/Math.h"

void PlayerStats::set_TimePlayed(float value) { _timePlayed = value > 0.f ? value : 0.f; }

void PlayerStats::set_XP(std::int32_t value) { _xp = std::max<std::int32_t>(value, 0); }

void PlayerStats::set_CurrentTier(std::string value) { _currentTier = value.empty() ? kFirstTier : std::move(value); }

void PlayerStats::set_TotalGames(std::int32_t value) { _totalGames = std::max<std::int32_t>(value, 0); }

void PlayerStats::set_GamesWon(std::int32_t value) { _gamesWon = engine::math::Clamp(value, 0, _totalGames); }

void PlayerStats::set_KoraRating(float value) { _koraRating = engine::math::Clamp(value, kMinRating, kMaxRating); }

std::int32_t PlayerStats::GamesLost() const {
  return static_cast<std::int32_t>(std::int64_t{_totalGames} - std::int64_t{_gamesWon});
}

float PlayerStats::WinRatio() const {
  return _totalGames <= 0 ? 0.f : static_cast<float>(_gamesWon) / static_cast<float>(_totalGames);
}

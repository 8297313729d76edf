/*
 * Keeps a player's totals within range and turns a finished match into new totals. UpdateAfterGame
 * drives the rest: it adds XP, games, time and wins through the setters, then derives the tier
 * from the new XP and moves the rating by the result. TierFor and RatingAfter are pure functions,
 * so a result can be worked out without touching a stats object. Sums go through 64 bits before
 * they are clamped to the field.
 */
#include "data/PlayerStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

void PlayerStats::set_TimePlayed(float value) { _timePlayed = value > 0.f ? value : 0.f; }

void PlayerStats::set_XP(std::int32_t value) { _xp = std::max<std::int32_t>(value, 0); }

void PlayerStats::set_CurrentTier(std::string value) { _currentTier = value.empty() ? kFirstTier : std::move(value); }

void PlayerStats::set_TotalGames(std::int32_t value) { _totalGames = std::max<std::int32_t>(value, 0); }

void PlayerStats::set_GamesWon(std::int32_t value) { _gamesWon = engine::math::Clamp(value, 0, _totalGames); }

void PlayerStats::set_KoraRating(float value) { _koraRating = engine::math::Clamp(value, kMinRating, kMaxRating); }

std::int32_t PlayerStats::GamesLost() const {
  // Neither count can be negative, so the difference fits 32 bits again.
  return static_cast<std::int32_t>(std::int64_t{_totalGames} - std::int64_t{_gamesWon});
}

float PlayerStats::WinRatio() const {
  return _totalGames <= 0 ? 0.f : static_cast<float>(_gamesWon) / static_cast<float>(_totalGames);
}

namespace {
// Sums of saved values are kept within the field's range instead of wrapping.
std::int32_t AddClamped(std::int32_t a, std::int64_t b) {
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

struct TierStep {
  std::int32_t fromXP;
  const char* name;
};
// Highest step first, because TierFor returns the first one reached: 2600 XP misses 10000 and 5000
// and stops at Gold.
constexpr TierStep kTiers[] = {{10000, "Diamond"}, {5000, "Platinum"}, {2500, "Gold"}, {1000, "Silver"}};
}  // namespace

const char* PlayerStats::TierFor(std::int32_t xp) {
  for (const TierStep& t : kTiers)
    if (xp >= t.fromXP) return t.name;
  return kFirstTier;
}

float PlayerStats::RatingAfter(float rating, bool won, float opponentRating) {
  if (!std::isfinite(opponentRating)) {
    engine::Log::Warning("The opponent's rating is not a number; the rating stays as it is.");
    return rating;
  }
  // Equal ratings give 1 / (1 + 1) = 0.5, so a win from 3.5 leads to 3.55. Against an opponent one
  // point stronger, 1 / 11 is expected: a win adds about 0.091 and a loss takes about 0.009.
  const float expected = 1.f / (std::pow(10.f, opponentRating - rating) + 1.f);
  const float score = won ? 1.f : 0.f;
  return engine::math::Clamp(rating + (score - expected) * kRatingStep, kMinRating, kMaxRating);
}

void PlayerStats::UpdateAfterGame(bool won, float gameTime, std::int32_t earnedXP, float opponentRating) {
  set_XP(AddClamped(_xp, earnedXP));
  // Must come before the win is added: set_GamesWon clamps to the total, so a first win counted
  // against 0 games would be lost.
  set_TotalGames(AddClamped(_totalGames, 1));
  set_TimePlayed(std::isfinite(gameTime) ? _timePlayed + gameTime : _timePlayed);
  if (won) set_GamesWon(AddClamped(_gamesWon, 1));
  UpdateTier();
  UpdateKora(won, opponentRating);
}

void PlayerStats::UpdateTier() { set_CurrentTier(TierFor(_xp)); }

void PlayerStats::UpdateKora(bool won, float opponentRating) {
  set_KoraRating(RatingAfter(_koraRating, won, opponentRating));
}

#pragma once
#include <cstdint>
#include <string>

// The player's statistics: time played, experience, tier, games, wins and the KORA rating.
// The setters keep every value in its range, so a stats object read from a file is always sane.
class PlayerStats {
 public:
  static constexpr float kStartRating = 3.5f;
  static constexpr float kMinRating = 1.f;
  static constexpr float kMaxRating = 8.f;
  static constexpr const char* kFirstTier = "Bronze";
  // How far one game moves the rating at most.
  static constexpr float kRatingStep = 0.1f;

  PlayerStats() = default;

  float TimePlayed() const { return _timePlayed; }
  // Negative becomes 0.
  void set_TimePlayed(float value);
  std::int32_t XP() const { return _xp; }
  // Negative becomes 0.
  void set_XP(std::int32_t value);
  const std::string& CurrentTier() const { return _currentTier; }
  // Empty becomes "Bronze".
  void set_CurrentTier(std::string value);
  std::int32_t TotalGames() const { return _totalGames; }
  // Negative becomes 0; the games won are left as they are.
  void set_TotalGames(std::int32_t value);
  std::int32_t GamesWon() const { return _gamesWon; }
  // Clamped into 0..TotalGames as it stands now.
  void set_GamesWon(std::int32_t value);
  float KoraRating() const { return _koraRating; }
  // Clamped into 1..8.
  void set_KoraRating(float value);

  // TotalGames - GamesWon (negative after TotalGames was lowered below GamesWon).
  std::int32_t GamesLost() const;
  // GamesWon / TotalGames, 0 without games.
  float WinRatio() const;

  // Applies one game's result: XP, games, time and wins, then the tier and the rating.
  void UpdateAfterGame(bool won, float gameTime, std::int32_t earnedXP, float opponentRating);

  // The tier of an XP total: Bronze below 1000, Silver, Gold from 2500, Platinum from 5000,
  // Diamond from 10000.
  static const char* TierFor(std::int32_t xp);
  // The rating after one game against an opponent: a logistic step where one rating point is a
  // factor of 10 in the odds, kept within 1..8.
  static float RatingAfter(float rating, bool won, float opponentRating);

 private:
  void UpdateTier();
  void UpdateKora(bool won, float opponentRating);

  float _timePlayed = 0.f;
  std::int32_t _xp = 0;
  std::string _currentTier = kFirstTier;
  std::int32_t _totalGames = 0;
  std::int32_t _gamesWon = 0;
  float _koraRating = kStartRating;
};

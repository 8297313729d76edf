/*
 * Pins down the arithmetic of the player's statistics: XP and its tiers, games won and lost, time
 * played, and a rating kept between 1 and 8. A table drives UpdateAfterGame from chosen starting
 * values, and further tests feed it several games in a row and try the setters alone. Nothing here
 * needs the engine or a save file.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "data/PlayerStats.h"

namespace {

// The defaults are those of a new player, so a row can list just the leading values it cares
// about: {899, 3, 1} keeps the rating 3.5 and the tier "Bronze".
struct Start {
  std::int32_t xp = 0;
  std::int32_t games = 0;
  std::int32_t won = 0;
  float rating = 3.5f;
  std::string tier = "Bronze";
};
struct Expect {
  std::int32_t xp, games, won;
  const char* tier;
  float rating;
};
struct Case {
  const char* name;
  Start start;
  bool won;
  std::int32_t earnedXP;
  float opponent;
  Expect expect;
};

TEST(PlayerStatsUpdateAfterGame, ResultTable) {
  // The expected ratings fit an Elo-style step of 0.1 * (result - 1 / (1 + 10^(opponent - own))),
  // with result 1 for a win and 0 for a loss. Beating a 4.5 from 3.5 gives 0.1 * (1 - 1/11) =
  // 0.090909, hence 3.590909; an equal opponent moves the rating by 0.05.
  const Case cases[] = {
      {"first win on fresh stats", {}, true, 100, 3.5f, {100, 1, 1, "Bronze", 3.55f}},
      {"first loss", {}, false, 100, 3.5f, {100, 1, 0, "Bronze", 3.45f}},
      {"win against a stronger opponent", {}, true, 100, 4.5f, {100, 1, 1, "Bronze", 3.590909f}},
      {"loss against a weaker opponent", {}, false, 100, 2.5f, {100, 1, 0, "Bronze", 3.409091f}},
      {"top rating stays at 8", {0, 0, 0, 8.f}, true, 100, 3.5f, {100, 1, 1, "Bronze", 8.f}},
      {"bottom rating losing stays at 1", {0, 0, 0, 1.f}, false, 100, 3.5f, {100, 1, 0, "Bronze", 1.f}},
      {"999 stays Bronze", {899, 3, 1}, true, 100, 3.5f, {999, 4, 2, "Bronze", 3.55f}},
      {"1000 is Silver", {900, 3, 1}, true, 100, 3.5f, {1000, 4, 2, "Silver", 3.55f}},
      {"2499 is Silver", {2399}, false, 100, 3.5f, {2499, 1, 0, "Silver", 3.45f}},
      {"2500 is Gold", {2400}, false, 100, 3.5f, {2500, 1, 0, "Gold", 3.45f}},
      {"4999 is Gold, 5000 Platinum", {4900}, true, 100, 3.5f, {5000, 1, 1, "Platinum", 3.55f}},
      {"9999 is Platinum", {9899}, true, 100, 3.5f, {9999, 1, 1, "Platinum", 3.55f}},
      {"10000 is Diamond", {9900}, true, 100, 3.5f, {10000, 1, 1, "Diamond", 3.55f}},
      {"a tier read from the file is recomputed at the next game", {50, 2, 2, 3.5f, "Diamond"}, true, 0, 3.5f,
       {50, 3, 3, "Bronze", 3.55f}},
      {"negative XP never takes the total below 0", {30}, false, -100, 3.5f, {0, 1, 0, "Bronze", 3.45f}},
      {"XP near the top does not wrap", {std::numeric_limits<std::int32_t>::max() - 10}, true, 100, 3.5f,
       {std::numeric_limits<std::int32_t>::max(), 1, 1, "Diamond", 3.55f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerStats s;
    s.set_XP(c.start.xp);
    // Games must be set before wins, because set_GamesWon limits wins to the games already held:
    // the other way round, a start of 3 games and 1 win would end with 0 wins.
    s.set_TotalGames(c.start.games);
    s.set_GamesWon(c.start.won);
    s.set_KoraRating(c.start.rating);
    s.set_CurrentTier(c.start.tier);
    s.UpdateAfterGame(c.won, 60.f, c.earnedXP, c.opponent);
    EXPECT_EQ(s.XP(), c.expect.xp);
    EXPECT_EQ(s.TotalGames(), c.expect.games);
    EXPECT_EQ(s.GamesWon(), c.expect.won);
    EXPECT_EQ(s.CurrentTier(), c.expect.tier);
    EXPECT_NEAR(s.KoraRating(), c.expect.rating, 1e-5f);
  }
}

TEST(PlayerStatsUpdateAfterGame, TimeAddsUpAndBadInputIsHarmless) {
  PlayerStats s;
  s.UpdateAfterGame(true, 125.5f, 100, 3.5f);
  s.UpdateAfterGame(false, 60.f, 100, 3.5f);
  EXPECT_FLOAT_EQ(s.TimePlayed(), 185.5f);
  // A negative duration cannot take the total below 0, a broken one adds nothing.
  s.UpdateAfterGame(false, -1000.f, 0, 3.5f);
  // 185.5 - 1000 is held at 0, and the next valid 30 seconds count up from there.
  EXPECT_FLOAT_EQ(s.TimePlayed(), 0.f);
  s.UpdateAfterGame(false, 30.f, 0, 3.5f);
  s.UpdateAfterGame(false, std::numeric_limits<float>::quiet_NaN(), 0, 3.5f);
  EXPECT_FLOAT_EQ(s.TimePlayed(), 30.f);
  // A broken opponent rating leaves the rating as it was; the game still counts.
  const float before = s.KoraRating();
  s.UpdateAfterGame(true, 0.f, 0, std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(s.KoraRating(), before);
  // All six calls count as games, including those with a bad duration or rating; the first and the
  // last were wins, which leaves four losses.
  EXPECT_EQ(s.TotalGames(), 6);
  EXPECT_EQ(s.GamesWon(), 2);
  EXPECT_EQ(s.GamesLost(), 4);
  EXPECT_FLOAT_EQ(s.WinRatio(), 2.f / 6.f);
}

TEST(PlayerStats, SettersAndDerivedValues) {
  PlayerStats s;
  EXPECT_EQ(s.WinRatio(), 0.f) << "no games is no division by zero";
  s.set_TotalGames(4);
  s.set_GamesWon(9);
  EXPECT_EQ(s.GamesWon(), 4) << "wins cannot exceed games";
  s.set_TotalGames(2);
  EXPECT_EQ(s.GamesWon(), 4) << "lowering the games leaves the wins";
  // Losses are simply games minus wins, 2 - 4, and the limit on wins is applied when wins are set,
  // not when games are lowered.
  EXPECT_EQ(s.GamesLost(), -2);
  s.set_CurrentTier("");
  EXPECT_EQ(s.CurrentTier(), "Bronze");
}

}  // namespace

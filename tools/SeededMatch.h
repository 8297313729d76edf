#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A whole match as a headless run plays it: a fresh run saving into `dataDir` (emptied first),
// the start-up scene, a quick match seeded with `seed`, the human side played by the autoplay bot
// with the same seed, frames of `frameTime` seconds until the result (or `maxPoints` judged
// points, or `limitSeconds` of game time). What a replay must reproduce is in the transcript.
struct MatchTranscript {
  // One line per judged rally: the game time, the score and the server after it.
  std::vector<std::string> rallies;
  int playerRallies = 0;
  int opponentRallies = 0;
  bool finished = false;
  bool playerWon = false;
  double seconds = 0;
};

MatchTranscript PlaySeededMatch(std::uint64_t seed, double frameTime, const std::string& dataDir, int maxPoints = -1,
                                double limitSeconds = 1800.0);

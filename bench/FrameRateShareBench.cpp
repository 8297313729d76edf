#include <benchmark/benchmark.h>

#include <filesystem>

#include "tools/SeededMatch.h"

namespace {

// The autoplay bot's share of the rallies over the seeded matches 1 to 8, played at one frame
// time: a window at 20, 30, 60 or 144 frames a second, or the headless step of 1/64 s (the
// argument is the frame rate). The match must play alike at any of them, so the shares should
// stay within a few points of each other; the counters are the report, not the time.
void BM_RallyShareAtFrameRate(benchmark::State& state) {
  const double frameTime = 1.0 / static_cast<double>(state.range(0));
  const auto dir = (std::filesystem::temp_directory_path() / "pickleball_bench_share").string();
  int won = 0, lost = 0, matchesWon = 0, unfinished = 0;
  for (auto _ : state) {
    won = lost = matchesWon = unfinished = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
      const MatchTranscript m = PlaySeededMatch(seed, frameTime, dir);
      won += m.playerRallies;
      lost += m.opponentRallies;
      matchesWon += m.finished && m.playerWon;
      unfinished += !m.finished;
    }
  }
  state.counters["rally_share_pct"] = won + lost > 0 ? 100.0 * won / (won + lost) : 0.0;
  state.counters["rallies"] = won + lost;
  state.counters["matches_won_of_8"] = matchesWon;
  state.counters["unfinished"] = unfinished;
}
BENCHMARK(BM_RallyShareAtFrameRate)->Arg(20)->Arg(30)->Arg(60)->Arg(64)->Arg(144)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

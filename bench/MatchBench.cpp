#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "content/Content.h"
#include "content/Match.h"
#include "engine/Engine.h"
#include "match/GameManager.h"
#include "data/RuntimeVariables.h"
#include "match/UIManager.h"
#include "tools/Autopilot.h"
#include "tools/HeadlessRun.h"

using namespace engine;

namespace {

// A run as the game starts it, saving into a folder of its own.
void StartRun(const std::filesystem::path& dir) {
  StartHeadlessRun(dir.string());
  SceneManager::LoadSceneNow(content::kStartupScene);
  Loop::Frame(1.0 / 64.0);
}

// The per-point reload: "GamePlay" alone, then "Env" added, as the point cycle asks at a frame's
// end; timed up to the first frame of the new point.
void BM_PointReload(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "pickleball_bench_reload";
  StartRun(dir);
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) {
    vars->isMatchStarted = true;
    vars->isUIShown = true;
  }
  for (auto _ : state) {
    SceneManager::LoadScene(content::kGamePlayScene);
    SceneManager::LoadScene(content::kEnvScene, LoadSceneMode::Additive);
    Loop::Frame(1.0 / 64.0);
  }
  Run::Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PointReload)->Unit(benchmark::kMillisecond);

// A whole match headless, the human side played by the seeded autoplay bot: reported as
// simulated seconds per wall second ("speedup").
void BM_AutoplayMatch(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "pickleball_bench_match";
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    StartRun(dir);
    SceneManager::LoadSceneNow(content::kGamePlayScene);
    SceneManager::LoadSceneNow(content::kEnvScene, LoadSceneMode::Additive);
    Autopilot::Create(static_cast<std::uint64_t>(state.iterations() + 1));
    const auto start = std::chrono::steady_clock::now();
    double t = 0;
    constexpr double kLimit = 1800.0;
    for (; t < kLimit; t += 1.0 / 64.0) {
      Loop::Frame(1.0 / 64.0);
      UIManager* ui = UIManager::Instance();
      if (ui && ((ui->winPanel && ui->winPanel->gameObject()->activeSelf()) ||
                 (ui->losePanel && ui->losePanel->gameObject()->activeSelf())))
        break;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += t;
  }
  state.counters["speedup"] = wall > 0 ? simulated / wall : 0;
  state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  Run::Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayMatch)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

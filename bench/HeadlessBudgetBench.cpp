/*
 * Plays a whole match under the autopilot in a single benchmark iteration and turns the
 * measurements into counters. The main loop times each frame but keeps only those that swapped the
 * gameplay scene, while an observer hooked into the engine's loop collects step durations through
 * a file-wide pointer. Pointer and observer are set only around the frame loop, and the
 * percentiles are taken after it.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "content/Content.h"
#include "content/Match.h"
#include "engine/Engine.h"
#include "match/UIManager.h"
#include "tools/Autopilot.h"
#include "tools/HeadlessRun.h"

using namespace engine;

namespace {

std::vector<double>* g_steps = nullptr;
// The observer hook gets a plain function, so the vector is reached through g_steps; while that is
// null the sample is dropped.
void NoteStep(double seconds) {
  if (g_steps) g_steps->push_back(seconds);
}

// Works on a copy because it sorts, and rounds the rank down without interpolating: 200 samples at
// q 0.99 give 0.99 x 199 = 197.01, so index 197. q must lie within 0 to 1.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
  return v[i];
}

bool MatchOver() {
  UIManager* ui = UIManager::Instance();
  return ui && ((ui->winPanel && ui->winPanel->gameObject()->activeSelf()) ||
                (ui->losePanel && ui->losePanel->gameObject()->activeSelf()));
}

// One seeded autopilot match headless as the game runs it, with the figures the headless budgets
// are judged by: the real-time factor of the whole run (start-up included), the worst frame that
// reloaded the point's scenes, the fixed step's spread and the peak resident size.
void BM_HeadlessMatchBudgets(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "pickleball_bench_budgets";
  double simulated = 0, wall = 0, reloadWorst = 0, reloadTotal = 0;
  int reloads = 0;
  std::vector<double> steps;
  steps.reserve(1 << 20);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    StartHeadlessRun(dir.string());
    SceneManager::LoadSceneNow(content::kStartupScene);
    SceneManager::LoadSceneNow(content::kGamePlayScene);
    SceneManager::LoadSceneNow(content::kEnvScene, LoadSceneMode::Additive);
    Autopilot::Create(static_cast<std::uint64_t>(state.iterations() + 1));
    g_steps = &steps;
    Loop::SetFixedStepObserver(&NoteStep);
    double t = 0;
    constexpr double kLimit = 1800.0;
    for (; t < kLimit && !MatchOver(); t += 1.0 / 64.0) {
      // Kept only to compare addresses: the frame may replace this scene, so it must not be
      // dereferenced afterwards.
      const Scene* before = SceneManager::GetSceneByName(content::kGamePlayScene);
      const auto frameStart = std::chrono::steady_clock::now();
      Loop::Frame(1.0 / 64.0);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
      if (SceneManager::GetSceneByName(content::kGamePlayScene) != before) {
        reloadWorst = std::max(reloadWorst, took);
        reloadTotal += took;
        ++reloads;
      }
    }
    // steps is a local vector, so both the hook and the pointer to it are cleared before it goes
    // away.
    Loop::SetFixedStepObserver(nullptr);
    g_steps = nullptr;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += t;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["realtime_factor"] = wall > 0 ? simulated / wall : 0;
  state.counters["reload_worst_ms"] = reloadWorst * 1e3;
  state.counters["reload_mean_ms"] = reloads ? reloadTotal / reloads * 1e3 : 0;
  state.counters["reloads"] = reloads;
  state.counters["step_p50_us"] = Percentile(steps, 0.50) * 1e6;
  state.counters["step_p99_us"] = Percentile(steps, 0.99) * 1e6;
  state.counters["step_max_us"] = Percentile(steps, 1.0) * 1e6;
  // Linux reports ru_maxrss in kilobytes, as the peak of the whole process, so benchmarks run
  // earlier in it count too.
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  Run::Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessMatchBudgets)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

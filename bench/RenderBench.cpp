// The windowed game's frame rate, drawn offscreen at 1280x720 through Mesa (a software renderer
// on a machine without a graphics card): an autopilot match at each quality level as fast as it
// can draw, and in the adaptive mode as the game runs it, paced to the display's budget.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Match.h"
#include "content/sounds/GameSounds.h"
#include "data/QualitySettingManager.h"
#include "engine/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "tools/Autopilot.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Peak resident memory in megabytes since the last reset.
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// level < 0: the adaptive mode.
void RunMatch(benchmark::State& state, int level) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto dir = std::filesystem::temp_directory_path() / "pickleball_bench_render";
  // BENCH_RENDER_WARMUP and BENCH_RENDER_SECONDS set the seconds before and of the measuring
  // (past about 10 s of warm-up the match is in play, not at the controls guide); BENCH_SCALE
  // holds a fixed level at another scene resolution; BENCH_RENDER_DUMP=file writes every measured
  // frame's milliseconds, a line each, to see where the slow ones fall.
  auto seconds = [](const char* name, double otherwise) {
    const char* v = std::getenv(name);
    return v ? std::atof(v) : otherwise;
  };
  const double warmup = seconds("BENCH_RENDER_WARMUP", 3.0), measured = seconds("BENCH_RENDER_SECONDS", 12.0);
  for (auto _ : state) {
    Run::Reset();
    ResetPeak();
    Application::SetHeadless(true);
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir.string());
    content::RegisterAll();
    WindowOptions window;
    window.hidden = true;
    window.vsync = false;
    window.limitFrameRate = level < 0;
    Renderer& renderer = Run::Get<Renderer>();
    if (!renderer.Open(window)) {
      state.SkipWithError("no offscreen window");
      return;
    }
    SceneManager::LoadSceneNow(content::kStartupScene);
    content::PrepareQuickMatch();
    SceneManager::LoadSceneNow(content::kGamePlayScene);
    SceneManager::LoadSceneNow(content::kEnvScene, LoadSceneMode::Additive);
    Autopilot::Create(7);
    std::vector<double> frames;
    double t = 0, cpuAtStart = 0;
    Clock::time_point measuredFrom{};
    auto last = Clock::now();
    bool pinned = false;
    while (t < warmup + measured) {
      const auto now = Clock::now();
      const double dt = std::max(1e-4, std::chrono::duration<double>(now - last).count());
      last = now;
      Loop::Frame(dt);
      if (!pinned && level >= 0) {
        // A fixed level: the quality manager has chosen by now; hold the level asked for.
        if (auto* q = FindObjectOfType<QualitySettingManager>()) q->set_enabled(false);
        QualitySettings::SetQualityLevel(level);
        if (const char* sc = std::getenv("BENCH_SCALE")) QualitySettings::SetRenderScale(static_cast<float>(std::atof(sc)));
        pinned = true;
      }
      const double frame = std::chrono::duration<double>(Clock::now() - now).count();
      t += frame;
      if (frame > 0.25 && std::getenv("BENCH_RENDER_VERBOSE"))
        std::fprintf(stderr, "long frame %.0f ms at %.1f s\n", frame * 1000, t);
      if (t >= warmup) {
        if (frames.empty()) measuredFrom = Clock::now(), cpuAtStart = CpuSeconds();
        frames.push_back(frame);
      }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - measuredFrom).count();
    const double cpu = CpuSeconds() - cpuAtStart;
    // BENCH_RENDER_SHOTS=folder keeps the last frame of each mode, to compare the looks.
    if (const char* shots = std::getenv("BENCH_RENDER_SHOTS")) {
      renderer.RequestScreenshot(fmt::format("{}/{}.png", shots, level < 0 ? std::string("adaptive") : QualitySettings::current().name));
      Loop::Frame(1.0 / 60.0);
    }
    if (const char* dump = std::getenv("BENCH_RENDER_DUMP")) {
      std::ofstream out(dump);
      for (double f : frames) out << f * 1000 << "\n";
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters["fps"] = wall > 0 ? static_cast<double>(frames.size()) / wall : 0;
    state.counters["p99_ms"] = p99 * 1000;
    state.counters["max_ms"] = sorted.empty() ? 0 : sorted.back() * 1000;
    state.counters["cores"] = wall > 0 ? cpu / wall : 0;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["level"] = QualitySettings::GetQualityLevel();
    state.counters["scale"] = QualitySettings::renderScale();
    state.SetLabel(renderer.deviceName());
    Loop::Shutdown();
    renderer.Close();
    Run::Reset();
  }
  std::filesystem::remove_all(dir);
}

// From opening the window to the first frame of the start-up scene (the splash), in one
// process: run first, before anything is cached (the fonts and sounds are made once a process).
void BM_RenderStartup(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto dir = std::filesystem::temp_directory_path() / "pickleball_bench_render";
  for (auto _ : state) {
    Run::Reset();
    Application::SetHeadless(true);
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir.string());
    content::RegisterAll();
    const auto start = Clock::now();
    content::DrawSoundsInBackground();  // as the game does while its window opens
    WindowOptions window;
    window.vsync = false;
    window.hidden = true;
    Renderer& renderer = Run::Get<Renderer>();
    if (!renderer.Open(window)) {
      state.SkipWithError("no offscreen window");
      return;
    }
    const auto opened = Clock::now();
    SceneManager::LoadSceneNow(content::kStartupScene);
    const auto loaded = Clock::now();
    Loop::Frame(1.0 / 60.0);
    const auto first = Clock::now();
    Loop::Frame(1.0 / 60.0);
    const auto second = Clock::now();
    auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    state.counters["open_ms"] = ms(start, opened);
    state.counters["scene_ms"] = ms(opened, loaded);
    state.counters["first_frame_ms"] = ms(start, first);
    state.counters["second_frame_ms"] = ms(first, second);
    state.SetLabel(renderer.deviceName());
    Loop::Shutdown();
    renderer.Close();
    Run::Reset();
  }
  std::filesystem::remove_all(dir);
}

void BM_RenderLow(benchmark::State& s) { RunMatch(s, 0); }
void BM_RenderMedium(benchmark::State& s) { RunMatch(s, 1); }
void BM_RenderHigh(benchmark::State& s) { RunMatch(s, 2); }
void BM_RenderUltra(benchmark::State& s) { RunMatch(s, 3); }
void BM_RenderAdaptive(benchmark::State& s) { RunMatch(s, -1); }
BENCHMARK(BM_RenderStartup)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RenderLow)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RenderMedium)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RenderHigh)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RenderUltra)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RenderAdaptive)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

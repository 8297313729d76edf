// One ball flight on the match court, from the launch to the stop, one frame at a time.
#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "content/Rally.h"
#include "engine/Engine.h"
#include "rally/ShotManager.h"
#include "rally/TennisBall.h"

namespace {

// A power of two, so adding up frame times in a double brings no rounding error.
constexpr double kFrame = 1.0 / 64.0;
// 1,920 frames, or 30 simulated seconds: the inner loop ends there if the ball still reports that
// it is moving.
constexpr int kMaxFrames = 64 * 30;

void BM_BallFlightToStop(benchmark::State& state) {
  engine::Run::Reset();
  engine::Application::SetHeadless(true);
  content::RegisterAll();
  content::BuildCourtColliders();
  ShotManager* manager = content::BuildShotManager();
  auto* ball = engine::Instantiate(*manager->ballPrefab)->GetComponent<TennisBall>();
  manager->currentBall = ball;
  engine::Loop::Frame(kFrame);
  long long frames = 0;
  for (auto _ : state) {
    // One ball serves every iteration, so its state is cleared before each launch; reset and
    // launch are timed along with the flight.
    ball->ResetProperties();
    manager->ExecuteShot(ShotType::Flat, {1.5f, 1.f, -7.f}, {-1.5f, 0.f, 4.5f});
    int n = 0;
    while (ball->isMoving && n < kMaxFrames) {
      engine::Loop::Frame(kFrame);
      ++n;
    }
    frames += n;
    benchmark::DoNotOptimize(ball->transform()->position());
  }
  state.counters["frames_per_flight"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
  // Rate and invert together give seconds per frame: 200 frames in 0.001 s make 200,000 a second,
  // inverted 5 microseconds.
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
  engine::Run::Reset();
}
BENCHMARK(BM_BallFlightToStop)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/render/FramePacing.h"

using engine::FramePace;
using engine::PaceAfterFrame;
using namespace std::chrono_literals;

namespace {

constexpr FramePace::Clock::duration kWait = std::chrono::microseconds(16667);

// Frames taking these work times, one after another through the limiter: when each one ends
// (its sleep included), from a start at zero.
std::vector<FramePace::Clock::duration> Ends(const std::vector<FramePace::Clock::duration>& work) {
  const FramePace::Clock::time_point zero{};
  auto start = zero;
  auto due = zero + kWait;
  std::vector<FramePace::Clock::duration> ends;
  for (auto w : work) {
    const auto now = start + w;
    const FramePace pace = PaceAfterFrame(due, now, kWait);
    start = pace.sleep ? pace.sleepUntil : now;
    EXPECT_LE(pace.nextStart, start + 0us);
    due = pace.nextDue;
    ends.push_back(start - zero);
  }
  return ends;
}

TEST(FramePacingTest, FramesAveragingUnderTheBudgetHoldItsRateEvenWhenSomeRunOver) {
  struct Case {
    const char* name;
    std::vector<FramePace::Clock::duration> pattern;
  };
  const Case cases[] = {
      {"all fast", {5ms}},
      {"one in three over", {19ms, 14ms, 14ms}},
      {"every other over", {19ms, 13ms}},
  };
  for (const auto& c : cases) {
    std::vector<FramePace::Clock::duration> work;
    for (int i = 0; i < 600; ++i) work.push_back(c.pattern[i % c.pattern.size()]);
    const auto ends = Ends(work);
    // 600 frames in 600 waits: a late frame is made up by the next, never lost.
    EXPECT_EQ(ends.back(), 600 * kWait) << c.name;
  }
}

TEST(FramePacingTest, AStallStartsAFreshGridInsteadOfARushOfShortFrames) {
  const auto ends = Ends({5ms, 200ms, 5ms, 5ms});
  EXPECT_EQ(ends[0], kWait);
  EXPECT_EQ(ends[1], kWait + 200ms);
  // After the stall each frame gets its whole wait again.
  EXPECT_EQ(ends[2], ends[1] + kWait);
  EXPECT_EQ(ends[3], ends[2] + kWait);
}

TEST(FramePacingTest, FramesAlwaysOverTheBudgetRunUnpacedWithoutSleeping) {
  std::vector<FramePace::Clock::duration> work(50, 20ms);
  const auto ends = Ends(work);
  EXPECT_EQ(ends.back(), 50 * 20ms);
}

}  // namespace

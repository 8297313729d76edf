#include <gtest/gtest.h>

#include "tests/support/TestRun.h"
#include "tools/SeededMatch.h"

namespace {

class ReplayTest : public testing_support::RunTest {};

// The seeded match played twice in one process, with the run's reset between (so every object
// lives at other addresses the second time), tells the same rallies at the same moments.
TEST_F(ReplayTest, ASeededMatchReplaysRallyForRally) {
  const std::string dir = (TempDir() / "replay").string();
  const MatchTranscript first = PlaySeededMatch(1, kDt, dir, 8);
  const MatchTranscript second = PlaySeededMatch(1, kDt, dir, 8);
  ASSERT_EQ(first.rallies.size(), 8u);
  EXPECT_EQ(second.rallies, first.rallies);
  EXPECT_EQ(second.playerRallies, first.playerRallies);
}

}  // namespace

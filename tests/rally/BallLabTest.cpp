#include <gtest/gtest.h>

#include <string>

#include "content/BallLab.h"
#include "engine/core/FindObjects.h"
#include "tests/support/TestRun.h"

namespace {

class BallLabTest : public testing_support::RunTest {};

// Every shipped shot clears the real net onto the far half and every flight comes to a stop;
// only a dink from the baseline (a shot meant for the kitchen line) may find the net.
TEST_F(BallLabTest, ShippedShotsClearTheNetFromBothHalvesAndStop) {
  engine::SceneManager::LoadSceneNow("BallLab");
  auto* lab = engine::FindObjectOfType<BallLab>();
  ASSERT_TRUE(lab);
  lab->printLines = false;
  for (int i = 0; i < 64 * 400 && !lab->finished; ++i) Step(1);
  ASSERT_TRUE(lab->finished);
  int launches = 0, stops = 0;
  for (size_t i = 0; i < lab->lines.size(); ++i) {
    const std::string& line = lab->lines[i];
    if (line.find(" from the ") != std::string::npos) {
      ++launches;
      ASSERT_LT(i + 1, lab->lines.size());
      const std::string& first = lab->lines[i + 1];
      const bool playerHalf = line.find("player's half") != std::string::npos;
      const bool baselineDink = line.rfind("Dink from the baseline", 0) == 0;
      SCOPED_TRACE(line + " / " + first);
      if (!baselineDink) {
        EXPECT_NE(first.find("contact Court"), std::string::npos);
        const auto z = std::stof(first.substr(first.find(", ", first.find(", ") + 1) + 2));
        EXPECT_TRUE(playerHalf ? z > 0 : z < 0);
      }
    }
    if (line.find("  stopped at") == 0) ++stops;
  }
  EXPECT_EQ(launches, 20);
  EXPECT_EQ(stops, 20);
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

}  // namespace

#include <string>

#include "content/OpponentLab.h"
#include "engine/core/FindObjects.h"
#include "tests/support/TestRun.h"

namespace {

class OpponentRallyTest : public testing_support::RunTest {};

// Points between the opponent and the scripted player on the real court: the opponent serves
// from both courts and returns balls fed to it, keeps out of the kitchen, and every rally ends
// once, judged by its last hitter.
TEST_F(OpponentRallyTest, LabPointsAreServedPlayedAndEndedByTheRules) {
  engine::SceneManager::LoadSceneNow("OpponentLab");
  auto* lab = engine::FindObjectOfType<OpponentLab>();
  ASSERT_TRUE(lab);
  for (int i = 0; i < 64 * 200 && !lab->finished; ++i) Step();
  ASSERT_TRUE(lab->finished);
  ASSERT_EQ(lab->reports.size(), lab->points.size());
  int opponentStrikes = 0;
  for (const OpponentLab::Report& r : lab->reports) {
    SCOPED_TRACE(testing::Message() << "point served by " << ToString(r.point.server) << " from "
                                    << ToString(r.point.court));
    EXPECT_EQ(r.rallyEnds, 1);
    EXPECT_EQ(r.illegalKitchenFrames, 0);
    int served = 0, ended = 0;
    for (const std::string& e : r.events) {
      served += e.find("serve landed") != std::string::npos;
      ended += e.find("rally end: ") != std::string::npos;
    }
    EXPECT_EQ(served, 1);
    EXPECT_EQ(ended, 1);
    if (r.point.server == PlayerType::AI) opponentStrikes += r.opponentStrikes;
  }
  EXPECT_GE(opponentStrikes, 1);
  EXPECT_EQ(log->Count(engine::LogType::Error), 0);
}

}  // namespace

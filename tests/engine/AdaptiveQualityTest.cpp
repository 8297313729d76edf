#include <gtest/gtest.h>

#include <vector>

#include "engine/render/AdaptiveQuality.h"
#include "engine/render/QualitySettings.h"

using engine::AdaptiveQuality;
using engine::QualityLadder;

namespace {

constexpr double kBudget = 1.0 / 60.0;

struct Sequence {
  AdaptiveQuality::State state;
  AdaptiveQuality::Tuning tuning;
  int ceiling = engine::TopRungForLevel(3);
  std::vector<int> rungs;  // the rung after every step
  // Feeds frames of one length for this many seconds of them.
  void Frames(double frameSeconds, double seconds) {
    for (double t = 0; t < seconds; t += frameSeconds) {
      const int before = state.rung;
      state = AdaptiveQuality::Next(state, frameSeconds, ceiling, tuning);
      if (state.rung != before) rungs.push_back(state.rung);
    }
  }
};

}  // namespace

TEST(AdaptiveQualityTest, LadderRunsFromTheCheapestPictureToTheDearest) {
  const auto& ladder = QualityLadder();
  ASSERT_GE(ladder.size(), engine::QualitySettings::levels().size());
  for (size_t i = 1; i < ladder.size(); ++i) {
    const bool dearer = ladder[i].level > ladder[i - 1].level ||
                        (ladder[i].level == ladder[i - 1].level && ladder[i].renderScale > ladder[i - 1].renderScale);
    EXPECT_TRUE(dearer) << i;
  }
  EXPECT_EQ(ladder.front().level, 0);
  EXPECT_LT(ladder.front().renderScale, engine::QualitySettings::levels()[0].renderScale);
  EXPECT_EQ(ladder[static_cast<size_t>(engine::TopRungForLevel(0))].level, 0);
  EXPECT_EQ(ladder[static_cast<size_t>(engine::TopRungForLevel(2))].level, 2);
  // The cheapest picture is the smallest scene resolution the settings allow.
  EXPECT_EQ(ladder.front().renderScale, engine::QualitySettings::kMinRenderScale);
  EXPECT_EQ(ladder[static_cast<size_t>(engine::RungFor(0, 0.5f))].renderScale, 0.5f);
  EXPECT_EQ(ladder[static_cast<size_t>(engine::RungFor(0, 0.5f))].level, 0);
}

// Slow frames step down one rung at a time; frames that just fit hold; a long stretch of room
// steps back up, and the climb stops at the ceiling.
TEST(AdaptiveQualityTest, StepsDownHoldsAndStepsBackUpToTheCeiling) {
  Sequence run;
  run.state.rung = run.ceiling;
  run.Frames(kBudget * 2, 1.0);  // 30 fps on a 60 Hz display
  ASSERT_FALSE(run.rungs.empty());
  EXPECT_EQ(run.rungs.front(), run.ceiling - 1);
  for (size_t i = 1; i < run.rungs.size(); ++i) EXPECT_EQ(run.rungs[i], run.rungs[i - 1] - 1);
  const int low = run.state.rung;
  EXPECT_LT(low, run.ceiling);

  run.rungs.clear();
  run.Frames(kBudget * 0.9, 30.0);  // fits, but leaves little room
  EXPECT_TRUE(run.rungs.empty());

  run.ceiling = low + 1;
  run.Frames(kBudget * 0.3, 60.0);  // plenty of room
  EXPECT_EQ(run.rungs, std::vector<int>{low + 1});
  EXPECT_EQ(run.state.rung, run.ceiling);
}

// One long frame (a scene load) among good ones changes nothing; a ceiling lowered below the
// rung in use takes effect at once; the lowest rung is a floor.
TEST(AdaptiveQualityTest, IgnoresAHitchObeysALoweredCeilingStopsAtTheFloor) {
  Sequence run;
  run.state.rung = run.ceiling;
  run.Frames(kBudget * 0.9, 2.0);
  run.Frames(0.8, 0.8);
  run.Frames(kBudget * 0.9, 2.0);
  EXPECT_TRUE(run.rungs.empty());

  run.ceiling = 1;
  run.Frames(kBudget * 0.9, kBudget);
  EXPECT_EQ(run.state.rung, 1);

  // A slide show of second-long frames steps down after a few of them.
  run.ceiling = run.state.rung = 3;
  run.state.sinceStep = 10;
  run.Frames(1.0, 3.0);
  EXPECT_LT(run.state.rung, 3);
  run.Frames(0.2, 20.0);
  EXPECT_EQ(run.state.rung, 0);
}

// A step up that is undone at once is not retried as soon: the quality does not flicker.
TEST(AdaptiveQualityTest, AFailedStepUpWaitsLongerBeforeTheNextTry) {
  Sequence run;
  run.state.rung = 2;
  std::vector<double> upsAt;
  double t = 0;
  for (int i = 0; i < 60 * 120; ++i) {  // two minutes
    // The rung above 2 is too dear for this machine; rung 2 leaves room.
    const double frame = run.state.rung > 2 ? kBudget * 1.6 : kBudget * 0.4;
    const int before = run.state.rung;
    run.state = AdaptiveQuality::Next(run.state, frame, run.ceiling, run.tuning);
    t += frame;
    if (run.state.rung > before) upsAt.push_back(t);
  }
  ASSERT_GE(upsAt.size(), 3u);
  EXPECT_LT(upsAt.size(), 8u);
  for (size_t i = 2; i < upsAt.size(); ++i) EXPECT_GT(upsAt[i] - upsAt[i - 1], upsAt[i - 1] - upsAt[i - 2]);
}

TEST(AdaptiveQualityTest, RecognisesSoftwareRenderers) {
  struct Row {
    const char* renderer;
    bool software;
  };
  const Row rows[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"GDI Generic", true},
      {"Microsoft Basic Render Driver", true},
      {"Apple Software Renderer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6700 XT (navi22, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"", false},
  };
  for (const Row& r : rows) EXPECT_EQ(engine::IsSoftwareRenderer(r.renderer), r.software) << r.renderer;
}

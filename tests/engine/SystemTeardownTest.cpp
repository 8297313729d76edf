#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Run.h"

using namespace engine;

namespace {
std::vector<std::string> g_events;
bool g_earlyAlive = false;
bool g_printEvents = false;

void Note(const std::string& event) {
  g_events.push_back(event);
  if (g_printEvents) {
    std::fprintf(stderr, "%s\n", event.c_str());
    std::fflush(stderr);
  }
}

class Late;

// Runs late in the frame but is made first, as a facility another system is built on.
class Early : public System {
 public:
  Early() { g_earlyAlive = true; }
  ~Early() override {
    g_earlyAlive = false;
    Note(std::string("early went, late ") + (Run::Find<Late>() ? "found" : "not found"));
  }
  int Order() const override { return 10; }
};

// Runs first in the frame, made second, and leans on Early until its last moment.
class Late : public System {
 public:
  Late() { Run::Get<Early>(); }
  ~Late() override {
    Note(std::string("late went, early ") + (Run::Find<Early>() && g_earlyAlive ? "alive" : "gone"));
  }
  int Order() const override { return 0; }
};

void MakeBoth() {
  Run::Get<Late>();
  // Lookups cached as a frame would leave them.
  ASSERT_NE(Run::Find<Early>(), nullptr);
  ASSERT_NE(Run::Find<Late>(), nullptr);
}

const char* const kBothInOrder = "late went, early alive\nearly went, late not found";
}  // namespace

TEST(SystemTeardownTest, ResetTakesTheLastMadeFirstWhateverTheirFrameOrder) {
  Run::Reset();
  g_events.clear();
  MakeBoth();
  ASSERT_EQ(Run::systems().front(), Run::Find<Late>());
  Run::Reset();
  EXPECT_EQ(g_events, (std::vector<std::string>{"late went, early alive", "early went, late not found"}));
  EXPECT_EQ(Run::Find<Early>(), nullptr);
  EXPECT_EQ(Run::Find<Late>(), nullptr);
  EXPECT_TRUE(Run::systems().empty());
}

TEST(SystemTeardownTest, TheEndOfTheProcessTakesTheLastMadeFirstAndLookupsFindNothingGone) {
  // A fresh process, so that the exit is this one's alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Run::Reset();
        g_printEvents = true;
        MakeBoth();
        std::exit(0);
      },
      testing::ExitedWithCode(0), kBothInOrder);
}

/*
 * Routines are started on a Host, stepped through a fixed number of frames, and judged by the
 * frame number at which each named mark was made. RunTest supplies the run and the log, and SetUp
 * adds a scene and a host. A wait resumes on the first frame whose elapsed time covers it, so at
 * 1/64 s a frame 0.1 s means frame 7. The tests also cover what stops a routine and the timed
 * calls made by name.
 */
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
struct Host : Behaviour {
  std::vector<std::pair<std::string, long long>> marks;
  void Mark(const std::string& m) { marks.emplace_back(m, Time::frameCount()); }
  // The float is taken by value because a coroutine keeps its own copy across the suspension. The
  // object itself is not kept alive that way, so the host must outlive any routine still running
  // on it.
  Routine WaitThenMark(float s) {
    Mark("begin");
    co_await Wait(s);
    Mark("waited");
  }
  Routine RealtimeMark(float s) {
    co_await WaitRealtime(s);
    Mark("real");
  }
  Routine Child() {
    co_await Wait(0.25f);
    Mark("child");
  }
  Routine Parent() {
    // The parent goes on in the same frame in which the child ends: 0.25 s is 16 frames, and both
    // marks carry 16.
    co_await Child();
    Mark("parent");
  }
  Routine Frames() {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame();
      Mark("frame");
    }
  }
  // Gives the first mark of that name, so "frame" reports 1 although it is marked three times; -1
  // means it was never made.
  long long FrameOf(const std::string& m) const {
    for (auto& [name, f] : marks)
      if (name == m) return f;
    return -1;
  }
};

class RoutineTest : public RunTest {
 protected:
  Host* host = nullptr;
  void SetUp() override {
    RunTest::SetUp();
    SceneManager::CreateScene("Test");
    host = GameObject::Create("host")->AddComponent<Host>();
  }
};
}  // namespace

TEST_F(RoutineTest, TimingTable) {
  struct Case {
    const char* name;
    // A factory rather than a ready routine, since each case makes its host only after the reset.
    std::function<Routine(Host*)> make;
    const char* mark;
    long long frame;
  };
  std::vector<Case> cases = {
      {"first segment runs inside the start call", [](Host* h) { return h->WaitThenMark(0.5f); }, "begin", 0},
      {"0.5 s at 1/64 resumes on frame 32", [](Host* h) { return h->WaitThenMark(0.5f); }, "waited", 32},
      {"a zero wait resumes next frame", [](Host* h) { return h->WaitThenMark(0.f); }, "waited", 1},
      {"a nested routine returns into its parent", [](Host* h) { return h->Parent(); }, "parent", 16},
      {"next frame, three times", [](Host* h) { return h->Frames(); }, "frame", 1},
  };
  for (auto& c : cases) {
    // The expected frames are absolute, so every case must count from frame 0 again.
    Run::Reset();
    SceneManager::CreateScene("Test");
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(c.make(h));
    Step(40);
    EXPECT_EQ(h->FrameOf(c.mark), c.frame) << c.name;
  }
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsAndFixedStepsButNotRealtime) {
  struct Counter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* counter = host->gameObject()->AddComponent<Counter>();
  host->StartCoroutine(host->WaitThenMark(0.1f));
  host->StartCoroutine(host->RealtimeMark(0.1f));
  Time::set_timeScale(0);
  Step(20);
  EXPECT_EQ(host->FrameOf("waited"), -1);
  EXPECT_EQ(host->FrameOf("real"), 7);
  EXPECT_EQ(counter->steps, 0);
  Time::set_timeScale(1);
  Step(8);
  // None of the 20 held frames count towards the wait: 20 + 7 = 27.
  EXPECT_EQ(host->FrameOf("waited"), 27);
  EXPECT_GT(counter->steps, 0);
}

TEST_F(RoutineTest, DestroyAndDeactivateStopRoutinesButDisableDoesNot) {
  host->StartCoroutine(host->WaitThenMark(0.1f));
  host->set_enabled(false);
  Step(10);
  EXPECT_NE(host->FrameOf("waited"), -1);

  auto* other = GameObject::Create("other")->AddComponent<Host>();
  other->StartCoroutine(other->WaitThenMark(0.1f));
  other->gameObject()->SetActive(false);
  // Activating the object again does not bring the stopped routine back.
  other->gameObject()->SetActive(true);
  Step(10);
  EXPECT_EQ(other->FrameOf("waited"), -1);

  auto* doomed = GameObject::Create("doomed")->AddComponent<Host>();
  doomed->StartCoroutine(doomed->WaitThenMark(0.1f));
  Destroy(doomed->gameObject());
  Step(10);  // a stopped frame touching freed memory would show under the sanitizers
  EXPECT_EQ(Routines::CountRunning(doomed), 0);
}

TEST_F(RoutineTest, StopByHandleAndDelayedCalls) {
  Coroutine c = host->StartCoroutine(host->WaitThenMark(0.1f));
  EXPECT_TRUE(c.running());
  host->StopCoroutine(c);
  Step(10);
  EXPECT_EQ(host->FrameOf("waited"), -1);

  int once = 0, repeated = 0;
  host->RegisterMethod("Once", [&] { ++once; });
  host->RegisterMethod("Again", [&] { ++repeated; });
  host->Invoke("Once", 0.25f);
  host->InvokeRepeating("Again", 0.f, 0.25f);
  Step(64);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 5);  // at 0, 0.25, 0.5, 0.75 and 1.0
  host->CancelInvoke("Again");
  Step(64);
  EXPECT_EQ(repeated, 5);
  // A name that was never registered costs one warning.
  host->Invoke("Missing", 0);
  Step();
  EXPECT_EQ(log->Count(LogType::Warning), 1);
}

TEST_F(RoutineTest, StartOnInactiveHostFailsWithError) {
  host->gameObject()->SetActive(false);
  Coroutine c = host->StartCoroutine(host->WaitThenMark(0.1f));
  EXPECT_FALSE(c.running());
  EXPECT_EQ(log->Count(LogType::Error), 1);
}

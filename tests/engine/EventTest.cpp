/*
 * Checks who hears an event and in what order, through one global event and a global log that
 * listeners append to. Tests compare the log after each raise and clear it between steps. The
 * event itself must be empty when a test begins, as the first raise expects silence.
 */
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
Event<int> g_event;
std::vector<std::string> g_heard;

struct Listener : Behaviour {
  std::string id;
  std::function<void()> during;
  // The call is logged before the hook runs, so a listener that changes the subscriptions still
  // has its own entry first.
  void Hear(int v) {
    g_heard.push_back(id + std::to_string(v));
    if (during) during();
  }
  void Subscribe() { g_event.Add(this, &Listener::Hear); }
  void Unsubscribe() { g_event.Remove(this, &Listener::Hear); }
};

class EventTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    g_heard.clear();
    SceneManager::CreateScene("Test");
  }
  Listener* Make(const std::string& id) {
    auto* l = GameObject::Create(id)->AddComponent<Listener>();
    l->id = id;
    return l;
  }
};
}  // namespace

TEST_F(EventTest, RaiseTable) {
  // No listener: nothing happens.
  g_event.Invoke(0);
  EXPECT_TRUE(g_heard.empty());

  auto* a = Make("a");
  auto* b = Make("b");
  a->Subscribe();
  b->Subscribe();
  g_event.Invoke(1);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a1", "b1"}));

  // Double subscription runs twice; removal takes the most recent equal listener.
  g_heard.clear();
  a->Subscribe();
  g_event.Invoke(2);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a2", "b2", "a2"}));
  g_heard.clear();
  // The list is a, b, a here. Dropping the last a leaves a, b; dropping the first would log b3
  // before a3.
  a->Unsubscribe();
  g_event.Invoke(3);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a3", "b3"}));

  // Changes during a raise count from the next raise.
  g_heard.clear();
  auto* c = Make("c");
  a->during = [&] {
    c->Subscribe();
    b->Unsubscribe();
  };
  g_event.Invoke(4);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a4", "b4"}));
  // Without this, the next raise would subscribe c a second time and spoil the final count.
  a->during = nullptr;
  g_heard.clear();
  g_event.Invoke(5);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a5", "c5"}));

  // Removing what was never added changes nothing.
  b->Unsubscribe();
  EXPECT_EQ(g_event.Count(), 2);
}

TEST_F(EventTest, DestroyedSubscriberIsCutAndResetEmptiesStatics) {
  auto* a = Make("a");
  auto* b = Make("b");
  a->Subscribe();
  b->Subscribe();
  // Destroyed without unsubscribing: never called again.
  DestroyImmediate(b->gameObject());
  g_event.Invoke(1);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"a1"}));

  int plain = 0;
  // A bare function has no owning object whose destruction could cut it, so here the reset must
  // drop it.
  g_event.AddFunction([&](int) { ++plain; });
  Run::Reset();
  g_event.Invoke(2);
  EXPECT_EQ(plain, 0);
}

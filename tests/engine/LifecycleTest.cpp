#include <string>
#include <vector>

#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
std::vector<std::string> g_calls;
std::string g_nextId = "p";

class Probe : public Behaviour {
 public:
  std::string id = g_nextId;
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void Update() override {
    if (logUpdates) g_calls.push_back(id + ".Update");
  }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
  void OnApplicationQuit() override { g_calls.push_back(id + ".OnApplicationQuit"); }
  bool logUpdates = false;
};

GameObject* MakeProbe(const std::string& id, bool active = true, Transform* parent = nullptr) {
  auto* go = GameObject::Create(id, parent);
  go->SetActive(active);
  g_nextId = id;
  go->AddComponent<Probe>();
  return go;
}

using Calls = std::vector<std::string>;

class LifecycleTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    g_calls.clear();
    SceneManager::CreateScene("Test");
  }
};
}  // namespace

TEST_F(LifecycleTest, OrderTable) {
  struct Case {
    const char* name;
    std::function<void()> act;
    Calls expected;
  };
  std::vector<Case> cases = {
      {"instantiate active", [] { MakeProbe("a"); }, {"a.Awake", "a.OnEnable"}},
      {"inactive then activate",
       [] {
         auto* go = MakeProbe("b", false);
         g_calls.push_back("--");
         go->SetActive(true);
       },
       {"--", "b.Awake", "b.OnEnable"}},
      {"disable component",
       [] {
         auto* go = MakeProbe("c");
         go->GetComponent<Probe>()->set_enabled(false);
         go->GetComponent<Probe>()->set_enabled(true);
       },
       {"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}},
      {"parent deactivation reaches the child",
       [] {
         auto* p = MakeProbe("p");
         MakeProbe("k", true, p->transform());
         p->SetActive(false);
       },
       {"p.Awake", "p.OnEnable", "k.Awake", "k.OnEnable", "p.OnDisable", "k.OnDisable"}},
  };
  for (auto& c : cases) {
    g_calls.clear();
    c.act();
    EXPECT_EQ(g_calls, c.expected) << c.name;
  }
}

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateNotAtInstantiate) {
  auto* go = MakeProbe("a");
  go->GetComponent<Probe>()->logUpdates = true;
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable"}));
  Step();
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndTakesChildren) {
  struct Killer : Behaviour {
    Ref<GameObject> victim;
    bool seenAliveAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      Destroy(victim.get());
      seenAliveAfterDestroy = static_cast<bool>(victim);
    }
  };
  auto* victim = MakeProbe("v");
  MakeProbe("c", true, victim->transform());
  auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
  killer->victim = victim;
  Ref<GameObject> handle = victim;
  g_calls.clear();
  Step();
  EXPECT_TRUE(killer->seenAliveAfterDestroy);
  EXPECT_FALSE(handle);
  EXPECT_EQ(g_calls, (Calls{"v.Start", "c.Start", "v.OnDisable", "c.OnDisable", "v.OnDestroy", "c.OnDestroy"}));
}

// A subtree made among other objects leaves its scene whole, children's memory first, and the
// objects around it stay in creation order (the order every list of the scene is walked in).
TEST_F(LifecycleTest, ADestroyedSubtreeLeavesTheOthersInCreationOrder) {
  struct Gone : Component {
    std::string id;
    ~Gone() override { g_calls.push_back(id + ".gone"); }
  };
  auto mark = [](GameObject* go) {
    go->AddComponent<Gone>()->id = go->name();
    return go;
  };
  GameObject* stand = mark(GameObject::Create("stand"));
  mark(GameObject::Create("x"));
  GameObject* row = mark(GameObject::Create("row", stand->transform()));
  mark(GameObject::Create("y"));
  mark(GameObject::Create("seat", row->transform()));
  mark(GameObject::Create("z"));
  mark(GameObject::Create("rail", stand->transform()));
  auto names = [] {
    std::vector<std::string> out;
    for (const auto& go : SceneManager::GetActiveScene()->objects()) out.push_back(go->name());
    return out;
  };
  Destroy(stand);
  Step();
  EXPECT_EQ(g_calls, (Calls{"rail.gone", "seat.gone", "row.gone", "stand.gone"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"x", "y", "z"}));
  Destroy(GameObject::Find("y"));
  Step();
  EXPECT_EQ(names(), (std::vector<std::string>{"x", "z"}));
}

TEST_F(LifecycleTest, SceneBuildWakesEverythingBeforeAnyStart) {
  SceneManager::Register("Built", [] {
    MakeProbe("x");
    MakeProbe("y");
  });
  SceneManager::LoadScene("Built");
  Step();
  EXPECT_EQ(g_calls, (Calls{"x.Awake", "x.OnEnable", "y.Awake", "y.OnEnable"}));
  Step();
  EXPECT_EQ(g_calls, (Calls{"x.Awake", "x.OnEnable", "y.Awake", "y.OnEnable", "x.Start", "y.Start"}));
}

TEST_F(LifecycleTest, SceneSwitchUnloadsAndQuitRunsTheOrderlyPath) {
  SceneManager::Register("One", [] { MakeProbe("one"); });
  SceneManager::Register("Two", [] { MakeProbe("two"); });
  SceneManager::LoadSceneNow("One");
  g_calls.clear();
  SceneManager::LoadScene("Two");
  Step();
  EXPECT_EQ(g_calls, (Calls{"one.Start", "one.OnDisable", "one.OnDestroy", "two.Awake", "two.OnEnable"}));
  g_calls.clear();
  Loop::Shutdown();
  EXPECT_EQ(g_calls, (Calls{"two.OnApplicationQuit", "two.OnDisable", "two.OnDestroy"}));
}

TEST_F(LifecycleTest, TemplatesInstantiateUnderParentKeepingLocalPose) {
  Resources::RegisterTemplate("Tests/Marker", [] {
    auto* go = MakeProbe("marker");
    go->transform()->set_localPosition({0, 2, 0});
    return go;
  });
  auto* parent = GameObject::Create("parent");
  parent->transform()->set_position({5, 0, 0});
  auto t = Resources::Load<Template>("Tests/Marker");
  ASSERT_TRUE(t);
  EXPECT_EQ(t, Resources::Load<Template>("Tests/Marker"));
  GameObject* copy = Instantiate(t, parent->transform());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->transform()->position(), Vector3(5, 2, 0));
  EXPECT_EQ(g_calls, (Calls{"marker.Awake", "marker.OnEnable"}));
}

namespace {
// A game base class with its own hooks, as the hitters and states have.
class TickingBase : public Behaviour {
 public:
  void FixedUpdate() override { g_calls.push_back("base.FixedUpdate"); }
  void Update() override { g_calls.push_back("base.Update"); }
};
class TicksThroughBase : public TickingBase {};
class TicksPrivately : public Behaviour {
 private:
  void LateUpdate() override { g_calls.push_back("private.LateUpdate"); }
};
// Adds a component in its Update: the new one starts and runs from the next frame on.
class Spawner : public Behaviour {
 public:
  void Update() override {
    if (spawned) return;
    spawned = true;
    g_nextId = "late";
    auto* probe = gameObject()->AddComponent<Probe>();
    probe->logUpdates = true;
  }
  bool spawned = false;
};
}  // namespace

// The phases pass over components whose type has no hook of theirs; every declared hook still
// runs, however it is declared.
TEST_F(LifecycleTest, EveryDeclaredHookRunsWhereverItIsDeclared) {
  auto* go = GameObject::Create("ticker");
  go->AddComponent<TicksThroughBase>();
  go->AddComponent<TicksPrivately>();
  Step(1, 0.02);
  EXPECT_EQ(g_calls, (Calls{"base.FixedUpdate", "base.Update", "private.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateRunsFromTheNextFrame) {
  GameObject::Create("spawner")->AddComponent<Spawner>();
  Step();
  EXPECT_EQ(g_calls, (Calls{"late.Awake", "late.OnEnable"}));
  Step();
  EXPECT_EQ(g_calls, (Calls{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

namespace {
std::vector<std::string> g_hooks;

// Made by another system in the middle of a frame hook.
class Joiner : public System {
 public:
  int Order() const override { return 5; }
  void BeginFrame() override { g_hooks.push_back("joiner begins"); }
  void AfterLateUpdate() override { g_hooks.push_back("joiner late"); }
};

// Makes the joiner during its first BeginFrame.
class Maker : public System {
 public:
  void BeginFrame() override {
    g_hooks.push_back("maker begins");
    Run::Get<Joiner>();
  }
};
}  // namespace

// Each frame hook calls the systems as they stand when it starts: a system made during one hook
// first runs at the next, and after a reset only the new run's systems are called.
TEST_F(LifecycleTest, ASystemMadeDuringAHookJoinsAtTheNextAndAResetLeavesNoneBehind) {
  g_hooks.clear();
  Run::Get<Maker>();
  Step();
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"maker begins", "joiner late"}));
  g_hooks.clear();
  Step();
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"maker begins", "joiner begins", "joiner late"}));

  Run::Reset();
  g_hooks.clear();
  Run::Get<Joiner>();
  Step();
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"joiner begins", "joiner late"}));
}

namespace {
// Uses every frame hook.
class EveryHook : public System {
 public:
  int Order() const override { return 1; }
  void BeginFrame() override { g_hooks.push_back("begin"); }
  void FixedStep() override { g_hooks.push_back("fixed"); }
  void AfterRoutines() override { g_hooks.push_back("routines"); }
  void BeforeLateUpdate() override { g_hooks.push_back("before late"); }
  void AfterLateUpdate() override { g_hooks.push_back("after late"); }
  void Render() override { g_hooks.push_back("render"); }
  void EndOfFrame() override { g_hooks.push_back("end"); }
};
// Uses none of them; the one below it only draws.
class Idle : public System {};
class DrawsOnly : public Idle {
 public:
  int Order() const override { return 2; }
  void Render() override { g_hooks.push_back("draws"); }
};
}  // namespace

// Hooks a system leaves alone are passed over once seen; every hook a system uses is called in
// every frame, in the frame's order, alongside systems that use none or only one.
TEST_F(LifecycleTest, EveryHookASystemUsesRunsEveryFrame) {
  g_hooks.clear();
  Run::Get<Idle>();
  Run::Get<DrawsOnly>();
  Run::Get<EveryHook>();
  const std::vector<std::string> frame{"begin", "fixed", "routines", "before late", "after late", "render", "draws", "end"};
  for (int i = 0; i < 4; ++i) {
    g_hooks.clear();
    Step(1, 1.0 / 50.0);
    EXPECT_EQ(g_hooks, frame) << "frame " << i;
  }
}

// A Start that makes one object and asks for another to go: the pass goes on over the components
// it set out with, in their order (the one asked to go leaves at the end of the frame), and the
// new one starts at the frame's next pass.
TEST_F(LifecycleTest, StartThatMakesAndDestroysLeavesTheRestOfThePassInOrder) {
  struct Maker : Behaviour {
    Ref<GameObject> victim;
    void Start() override {
      g_calls.push_back("maker.Start");
      MakeProbe("made");
      Destroy(victim.get());
    }
  };
  MakeProbe("first");
  auto* maker = GameObject::Create("maker")->AddComponent<Maker>();
  maker->victim = MakeProbe("victim");
  MakeProbe("last");
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (Calls{"first.Start", "maker.Start", "made.Awake", "made.OnEnable", "victim.Start", "last.Start",
                            "made.Start", "victim.OnDisable", "victim.OnDestroy"}));
}

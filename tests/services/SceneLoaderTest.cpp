/*
 * Drives additive scene loading frame by frame and counts what stands afterwards. SetUp registers
 * three small scenes; a test then asks SceneLoader for a load, steps a few frames and compares the
 * loaded scenes, the completion callbacks and the "CoroutineRunner" objects. Callbacks need those
 * steps: none has run after the first frame.
 */
#include "services/CoroutineLoader.h"
#include "services/SceneLoader.h"
#include "engine/core/World.h"
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
class SceneLoaderTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // The build function copies the pointer n, since it runs at load time, after the loop variable
    // is gone.
    for (const char* n : {"UIScene", "GamePlay", "Env"})
      SceneManager::Register(n, [n] { GameObject::Create(std::string(n) + "Root"); });
  }
  // Counts copies instead of answering yes or no, because two additive loads of "Env" must leave
  // two scenes of that name.
  static int Loaded(const std::string& name) {
    int n = 0;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) n += SceneManager::GetSceneAt(i)->name() == name ? 1 : 0;
    return n;
  }
  static int Runners() {
    int n = 0;
    World::Get().ForEachObject([&](GameObject* go) { n += go->name() == "CoroutineRunner" ? 1 : 0; });
    return n;
  }
};
}  // namespace

TEST_F(SceneLoaderTest, EmptyNameIsAnErrorAndLoadsNothing) {
  SceneManager::LoadSceneNow("UIScene");
  int completions = 0;
  SceneLoader::Instance().LoadSceneAdditive("", [&] { ++completions; });
  Step(3);
  EXPECT_TRUE(log->Has(LogType::Error, "Scene name cannot be null or empty."));
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// One row: how a caller switches scenes in one frame, then what must stand.
struct LoadPath {
  const char* name;
  const char* single;  // the scene loaded alone first, or none
  int additiveCalls;   // LoadSceneAdditive("Env") calls in the same frame
};

TEST_F(SceneLoaderTest, LoadPaths) {
  const std::vector<LoadPath> paths = {
      {"match from the versus window", "GamePlay", 1},
      {"additive only, from the menu", nullptr, 1},
      {"two calls in one frame", "GamePlay", 2},
  };
  for (const auto& p : paths) {
    SCOPED_TRACE(p.name);
    SceneManager::LoadSceneNow("UIScene");  // unloads what the row before added
    int completions = 0;
    if (p.single) SceneManager::LoadScene(p.single);
    for (int i = 0; i < p.additiveCalls; ++i) SceneLoader::Instance().LoadSceneAdditive("Env", [&] { ++completions; });
    Step();
    EXPECT_EQ(completions, 0);
    Step(2);
    EXPECT_EQ(completions, p.additiveCalls);
    EXPECT_EQ(Loaded("Env"), p.additiveCalls);
    // With no single load, "UIScene" must still stand, as an additive load unloads nothing.
    EXPECT_EQ(Loaded(p.single ? p.single : "UIScene"), 1);
    EXPECT_EQ(Runners(), 1);
    // Five more frames would expose a callback that runs twice.
    Step(5);
    EXPECT_EQ(completions, p.additiveCalls);
  }
}

TEST_F(SceneLoaderTest, RunnerSurvivesScenesAndIsMadeAgainWhenDestroyed) {
  SceneManager::LoadSceneNow("UIScene");
  SceneLoader::Instance().LoadSceneAdditive("Env", {});
  // Held as a Ref so that it tests false once the object is destroyed, which is checked below.
  Ref<CoroutineLoader> runner = CoroutineLoader::Instance();
  SceneManager::LoadScene("GamePlay");
  Step(3);
  EXPECT_TRUE(runner);
  EXPECT_EQ(Runners(), 1);
  Destroy(runner->gameObject());
  Step();
  EXPECT_FALSE(runner);
  int completions = 0;
  SceneLoader::Instance().LoadSceneAdditive("Env", [&] { ++completions; });
  Step(3);
  EXPECT_EQ(Runners(), 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(SceneLoaderTest, UnknownSceneNeverCompletes) {
  SceneManager::LoadSceneNow("UIScene");
  int completions = 0;
  SceneLoader::Instance().LoadSceneAdditive("Nowhere", [&] { ++completions; });
  Step(3);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(log->Count(LogType::Error), 1);
}

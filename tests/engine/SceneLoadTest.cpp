/*
 * Named scenes, each building one object, are loaded singly, additively and asynchronously to pin
 * down when a load takes effect and what it leaves behind. LoadScene only queues its work for the
 * end of the frame, so those tests need a Step before the result shows, while LoadSceneNow acts at
 * once.
 */
#include "tests/support/TestRun.h"

using namespace engine;
using testing_support::RunTest;

namespace {
class SceneLoadTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // The lambda copies only the pointer, which stays valid because it points to a string literal.
    for (const char* n : {"A", "B", "Env"}) SceneManager::Register(n, [n] { GameObject::Create(std::string(n) + "Obj"); });
  }
  static bool Loaded(const char* n) { return SceneManager::GetSceneByName(n) != nullptr; }
};
}  // namespace

TEST_F(SceneLoadTest, SingleThenAdditiveInOneFrameLeavesBoth) {
  SceneManager::LoadSceneNow("A");
  SceneManager::LoadScene("B");
  // The requests are carried out in the order made; the other way round, the single load of B
  // would take Env away again.
  SceneManager::LoadScene("Env", LoadSceneMode::Additive);
  EXPECT_TRUE(Loaded("A"));  // nothing happens before the frame ends
  Step();
  EXPECT_FALSE(Loaded("A"));
  EXPECT_TRUE(Loaded("B"));
  EXPECT_TRUE(Loaded("Env"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST_F(SceneLoadTest, AsyncAdditiveCompletesAfterSingleLoadOfTheSameFrame) {
  SceneManager::LoadSceneNow("A");
  auto op = SceneManager::LoadSceneAsync("Env");
  SceneManager::LoadScene("B");
  int completions = 0;
  op->completed.AddFunction([&] { ++completions; });
  Step();
  EXPECT_FALSE(op->isDone);
  EXPECT_TRUE(Loaded("B"));
  EXPECT_FALSE(Loaded("Env"));
  // The asynchronous load finishes one frame after the single load, so B does not sweep Env away.
  Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Loaded("B"));
  EXPECT_TRUE(Loaded("Env"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST_F(SceneLoadTest, PersistentObjectSurvivesAndUnknownSceneIsLogged) {
  SceneManager::LoadSceneNow("A");
  auto* keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> k = keeper, aObj = GameObject::Find("AObj");
  SceneManager::LoadScene("B");
  SceneManager::LoadScene("Nowhere");
  Step();
  EXPECT_TRUE(k);
  EXPECT_FALSE(aObj);
  EXPECT_EQ(log->Count(LogType::Error), 1);
}

TEST_F(SceneLoadTest, FindObjectsAcrossScenes) {
  SceneManager::LoadSceneNow("A");
  SceneManager::LoadSceneNow("Env", LoadSceneMode::Additive);
  auto* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  EXPECT_NE(GameObject::Find("EnvObj"), nullptr);
  // Find passes over inactive objects, though it does reach into additively loaded scenes.
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
}

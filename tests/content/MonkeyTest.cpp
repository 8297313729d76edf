// A seeded monkey: random pointer moves, taps and drags, key presses, typed text, stick and
// button input, sent to every scene the game has, as a child or a cat on the keyboard would.
// Whatever it does, the game must go on without a crash (the sanitizer build catches memory
// faults) and without an error in the log. PICKLEBALL_MONKEY_SECONDS makes the run longer.
#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/InputBindings.h"
#include "content/Match.h"
#include "content/Menu.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/TestRun.h"

namespace {

double MonkeySeconds() {
  if (const char* env = std::getenv("PICKLEBALL_MONKEY_SECONDS"); env && *env) return std::atof(env);
  return 20.0;
}

class Monkey {
 public:
  explicit Monkey(unsigned seed) : rng_(seed) {}

  // One frame's worth of mischief.
  void Act() {
    auto& in = engine::Input::scripted();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    switch (Pick(12)) {
      case 0: in.PointerMove({Uniform(0, w), Uniform(0, h)}); break;
      case 1: in.PointerDown({Uniform(0, w), Uniform(0, h)}); held_ = true; break;
      case 2:
      case 3:
        if (held_) in.PointerUp();
        held_ = false;
        break;
      case 4: in.PressKey(kKeys[Pick(std::size(kKeys))]); break;
      case 5: in.Press(kButtons[Pick(std::size(kButtons))]); break;
      case 6: in.SetAxis(content::input::kMoveHorizontal, Uniform(-1, 1)); break;
      case 7: in.SetAxis(content::input::kMoveVertical, Uniform(-1, 1)); break;
      case 8: in.Type(kTexts[Pick(std::size(kTexts))]); break;
      default: break;  // Quiet frames let routines and tweens run their course.
    }
  }

 private:
  static constexpr const char* kKeys[] = {"Escape", "Return", "Space", "Backspace", "Tab", "Up", "Down", "Left",
                                         "Right", "W", "A", "S", "D", "J", "K", "L", "I", "F1", "Delete"};
  static constexpr const char* kButtons[] = {content::input::kService, content::input::kTopSpin,
                                            content::input::kSlice, content::input::kLob, content::input::kDink};
  static constexpr const char* kTexts[] = {"a", "Zoë", "名前", "\x1b[2J", "%s%n{}", "\xff\xfe", "  ", "0123456789abcdefghij"};
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  std::mt19937 rng_;
  bool held_ = false;
};

// Every scene a player or a developer can start; the start-up scene and the backdrop come with them.
const std::vector<std::string>& MonkeyScenes() {
  static const std::vector<std::string> scenes = {"UIScene", "GamePlay", "LuckyShot", "BallLab", "OpponentLab",
                                                  "PlayerLab",
#ifndef PICKLEBALL_RELEASE_BUILD
                                                  content::kAdsTestScene,
#endif
  };
  return scenes;
}

class MonkeyTest : public testing_support::RunTest, public testing::WithParamInterface<std::string> {};

class MonkeyCoverage : public testing_support::RunTest {};

TEST_F(MonkeyCoverage, VisitsEveryScene) {
  for (const std::string& scene : engine::SceneManager::RegisteredNames()) {
    if (scene == content::kStartupScene || scene == content::kEnvScene) continue;
    EXPECT_NE(std::find(MonkeyScenes().begin(), MonkeyScenes().end(), scene), MonkeyScenes().end())
        << "the monkey does not visit " << scene;
  }
}

TEST_P(MonkeyTest, SceneSurvivesRandomInput) {
  const std::string& scene = GetParam();
  ASSERT_TRUE(engine::SceneManager::IsRegistered(scene));
  engine::SceneManager::LoadSceneNow(content::kStartupScene);
  if (scene == content::kGamePlayScene) content::PrepareQuickMatch();
  engine::SceneManager::LoadSceneNow(scene);
  if (scene == content::kGamePlayScene || scene == content::kLuckyShotScene)
    engine::SceneManager::LoadSceneNow(content::kEnvScene, engine::LoadSceneMode::Additive);
  Monkey monkey(static_cast<unsigned>(std::hash<std::string>{}(scene)));
  const int frames = static_cast<int>(MonkeySeconds() * 64.0);
  std::set<std::string> visited;
  for (int i = 0; i < frames && !engine::Application::isQuitRequested(); ++i) {
    monkey.Act();
    Step();
    if (engine::Scene* active = engine::SceneManager::GetActiveScene()) visited.insert(active->name());
  }
  std::string where;
  for (const auto& name : visited) where += " " + name;
  std::printf("monkey in %s: %d frames, scenes visited:%s\n", scene.c_str(), frames, where.c_str());
  for (const auto& line : log->lines())
    EXPECT_FALSE(line.type == engine::LogType::Error || line.type == engine::LogType::Exception) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Scenes, MonkeyTest, testing::ValuesIn(MonkeyScenes()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "data/GameDataAccessor.h"
#include "engine/Engine.h"
#include "data/RuntimeVariables.h"

using namespace engine;

namespace {

// One load of the backdrop as each point of a match makes it: the scene, its four stands and,
// 0.1 s later, the level's stadium with its materials (headless frames of 1/64 s).
void BM_EnvLoadAndDress(benchmark::State& state) {
  Run::Reset();
  Application::SetHeadless(true);
  content::RegisterAll();
  SceneManager::CreateScene("Holder");
  GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>()->currentLevelSelected =
      static_cast<int>(state.range(0));
  GameDataAccessor::gameData = std::make_shared<GameData>();
  constexpr int kFramesToDress = 9;
  for (auto _ : state) {
    SceneManager::LoadSceneNow(content::kEnvScene);
    for (int i = 0; i < kFramesToDress; ++i) Loop::Frame(1.0 / 64.0);
  }
  Run::Reset();
}
BENCHMARK(BM_EnvLoadAndDress)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

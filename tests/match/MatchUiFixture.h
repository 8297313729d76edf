#pragma once
#include <memory>

#include "content/templates/Templates.h"
#include "data/GameDataAccessor.h"
#include "engine/assets/Resources.h"
#include "data/RuntimeVariables.h"
#include "tests/support/TestRun.h"

// A run with the run-time state, the save record and a platform, as the start-up scene leaves
// them, for the match's UI.
class MatchUiFixture : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::SceneManager::CreateScene("Holder");
    vars = engine::GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
    engine::DontDestroyOnLoad(vars->gameObject());
    Step();
    vars->globalSettings = std::make_shared<GlobalSettings>();
    GameDataAccessor::gameData = std::make_shared<GameData>();
  }
  void SetMobile(bool mobile) {
    vars->globalSettings->currentPlatform = mobile ? PlatformType::Mobile : PlatformType::PC;
  }
  engine::GameObject* Make(const char* templatePath) {
    return engine::Instantiate(engine::Resources::Load<engine::Template>(templatePath));
  }
  RuntimeVariables* vars = nullptr;
};

#pragma once
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "audio/SoundManager.h"
#include "content/Content.h"
#include "content/ui/UiKit.h"
#include "data/GameDataAccessor.h"
#include "data/PlayerProfileManager.h"
#include "data/RuntimeVariables.h"
#include "data/SaveSystem.h"
#include "engine/render/Volume.h"
#include "engine/ui/UISystem.h"
#include "frontend/AvatarSelector.h"
#include "frontend/GlobalUIManager.h"
#include "frontend/PanelTemplates.h"
#include "frontend/TopBar.h"
#include "stadium/CourtGenerator.h"
#include "tests/support/TestRun.h"

// A menu as the game has it after start-up: the persistent services of the start-up scene, a
// menu canvas with the panel navigation and the top bar's name field, and a backdrop whose depth
// of field the panels switch. The navigation's own first-frame routine is left out, so a test
// chooses which panel it shows.
class PlayerPanelFixture : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::SceneManager::LoadSceneNow(content::kStartupScene);
    Step();
    vars = RuntimeVariables::Instance();
    record = GameDataAccessor::gameData;
    record->isFirstTime = false;
    SaveNow();

    // The menu replaces the start-up scene, whose splash and loading bar go with it.
    engine::SceneManager::Register(kMenuScene, [this] { BuildMenu(); });
    engine::SceneManager::LoadSceneNow(kMenuScene);
    Step();
  }

  static constexpr const char* kMenuScene = "PanelTestMenu";

  void BuildMenu() {
    engine::GameObject* canvas = content::uikit::CanvasRoot("MenuCanvas");
    engine::GameObject* bar = engine::GameObject::Create("TopBar", canvas->transform());
    topBar = bar->AddComponent<TopBar>();
    engine::GameObject* block = engine::GameObject::Create("Profile", bar->transform());
    topBarName = engine::GameObject::Create("Name", block->transform())->AddComponent<engine::InputField>();
    topBarName->readOnly = true;
    block->AddComponent<AvatarSelector>()->playerName = topBarName;
    topBar->profileData = block;
    menu = engine::GameObject::Create("GlobalUIManager")->AddComponent<GlobalUIManager>();
    menu->allUiParent = canvas->transform();
    menu->topBar = topBar;
    menu->set_enabled(false);

    engine::GameObject* env = engine::GameObject::Create("Env");
    auto profile = std::make_shared<engine::VolumeProfile>();
    dof = profile->depthOfField = std::make_shared<engine::DepthOfField>();
    auto* court = env->AddComponent<CourtGenerator>();
    court->globalVolume = env->AddComponent<engine::Volume>(profile);
    court->set_enabled(false);
    vars->courtShader = court;
  }

  // Shows a panel as the menu does, and lets its first frame run.
  engine::GameObject* Show(PanelType type) {
    menu->SwitchPanel(type, true);
    Step();
    return menu->Panel(type);
  }
  template <class T>
  T* Shown(PanelType type) {
    engine::GameObject* panel = Show(type);
    return panel ? panel->GetComponent<T>() : nullptr;
  }

  void SaveNow() { GameDataAccessor::Instance()->SaveGameData(); }
  std::string SavedText() {
    std::ifstream in(TempDir() / "GameData.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::optional<GameData> Saved() { return SaveSystem::FromJsonText(SavedText()); }
  PlayerProfile* Profile() { return PlayerProfileManager::Instance()->CurrentPlayer(); }
  bool Press(engine::Component* c) { return engine::Run::Get<engine::UISystem>().Press(c); }
  std::string PressFailure() { return engine::Run::Get<engine::UISystem>().lastPressFailure(); }

  RuntimeVariables* vars = nullptr;
  std::shared_ptr<GameData> record;
  GlobalUIManager* menu = nullptr;
  TopBar* topBar = nullptr;
  engine::InputField* topBarName = nullptr;
  std::shared_ptr<engine::DepthOfField> dof;
};

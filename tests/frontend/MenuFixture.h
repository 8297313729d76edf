#pragma once
#include <string>

#include "content/Content.h"
#include "content/Match.h"
#include "data/GameDataAccessor.h"
#include "engine/ui/UISystem.h"
#include "frontend/GlobalUIManager.h"
#include "frontend/TopBar.h"
#include "data/RuntimeVariables.h"
#include "tests/support/TestRun.h"

namespace testing_support {

// The start-up services and the menu scene, as the game starts them, stepped headless.
class MenuTest : public RunTest {
 protected:
  // Loads the menu; a returning player unless firstRun.
  void OpenMenu(bool firstRun = false, bool tournament = false) {
    engine::SceneManager::LoadSceneNow(content::kStartupScene);
    if (auto data = GameDataAccessor::gameData) data->isFirstTime = firstRun;
    if (RuntimeVariables* vars = RuntimeVariables::Instance()) vars->isTournament = tournament;
    engine::SceneManager::LoadSceneNow(content::kUIScene);
    Step(2);
  }
  // A new run inside a table test, with its own log capture.
  void FreshRun() {
    delete log;
    log = nullptr;
    engine::Run::Reset();
    content::RegisterAll();
    log = new LogCapture();
  }
  GlobalUIManager& ui() { return *GlobalUIManager::Instance(); }
  RuntimeVariables& vars() { return *RuntimeVariables::Instance(); }
  bool Shown(PanelType type) {
    engine::GameObject* p = ui().Panel(type);
    return p && p->activeInHierarchy();
  }
  bool BackButtonShown() { return ui().topBar->withBackBtn->activeSelf() && !ui().topBar->profileData->activeSelf(); }
  bool TopBarShown() { return ui().topBar->gameObject()->activeSelf(); }
  std::string LiveCamera() {
    auto* cam = ui().cameraManager->GetCurrentCamera();
    return cam ? cam->gameObject()->name() : "";
  }
  // Presses a control by its path from a root object, as a player's tap would.
  bool Press(const std::string& path) {
    auto& uis = engine::Run::Get<engine::UISystem>();
    const bool ok = uis.Press(path);
    if (!ok) ADD_FAILURE() << "could not press " << path << ": " << uis.lastPressFailure();
    return ok;
  }
};

}  // namespace testing_support

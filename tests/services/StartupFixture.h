#pragma once
#include <string>
#include <vector>

#include "GameVersion.h"
#include "engine/Engine.h"
#include "engine/online/ServicesConfig.h"
#include "engine/ui/UISystem.h"
#include "services/AppVersionChecker.h"
#include "services/FbRCManager.h"
#include "services/FirebaseInitializer.h"
#include "services/LoadingPanel.h"
#include "services/OnlineServices.h"
#include "services/SplashManager.h"
#include "tests/support/TestRun.h"

// Runs the real start-up scene against the local stand-ins, with faults set per test.
class StartupFixture : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::Application::SetIdentity("pickleball", PICKLEBALL_VERSION);
    engine::Application::SetPersistentDataPath(TempDir().string());
    OnlineServices::RegisterFaultKeys();
  }
  void Fault(const std::string& key, const std::string& value) {
    ASSERT_EQ(engine::online::ServicesConfig::Current().faults().Set(key, value), "") << key;
  }
  void ClearFault(const std::string& key) { engine::online::ServicesConfig::Current().faults().Remove(key); }
  void StartUp() { engine::SceneManager::LoadSceneNow("Startup"); }

  static bool MenuActive() {
    const engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s && s->name() == "UIScene";
  }
  // Steps frames until the menus are the active scene or `seconds` of game time went by; the
  // time at which the menus became active, or -1.
  double RunUntilMenu(double seconds, double dt = kDt) {
    double t = 0;
    while (t + 1e-9 < seconds) {
      Step(1, dt);
      t += dt;
      if (MenuActive()) return t;
    }
    return -1;
  }
  bool Press(engine::Component* button) { return engine::Run::Get<engine::UISystem>().Press(button); }

  // The start-up's own lines, in order: the online start-up, the remote configuration and the
  // version gate.
  std::vector<std::string> ChainLines() const {
    static const char* kGate[] = {"Current App Version: ", "Performing version check...", "Version Check Results:",
                                  "Current: ", "Update Required: ", "Error comparing versions: ",
                                  "FbRCManager instance not found!", "Firebase Remote Config not ready."};
    std::vector<std::string> out;
    for (const auto& l : log->lines()) {
      bool keep = l.text.rfind("[FirebaseInitializer] ", 0) == 0 || l.text.rfind("[FbRCManager] ", 0) == 0 ||
                  l.text.rfind("[Remote Config] ", 0) == 0;
      for (const char* g : kGate) keep = keep || l.text.rfind(g, 0) == 0;
      if (keep) out.push_back(l.text);
    }
    return out;
  }
};

#include <string>

#include "audio/SoundClips.h"
#include "audio/SoundManager.h"
#include "content/Content.h"
#include "content/scenes/StartupOnline.h"
#include "content/templates/Templates.h"
#include "data/GameDataAccessor.h"
#include "data/PlayerProfileManager.h"
#include "data/QualitySettingManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "data/GameStatus.h"
#include "data/RuntimeVariables.h"
#include "services/BackTraceInitializer.h"
#include "services/CrashReportClient.h"
#include "services/DebugGUIOnGUI.h"
#include "services/LogManager.h"

namespace content {

namespace {
// The opponent names the versus window draws from, kept as data.
std::vector<std::string> OpponentNames() {
  std::vector<std::string> names;
  if (auto json = engine::Resources::ReadAssetJson("OpponentNames"); json && json->contains("randomNames"))
    for (const auto& n : (*json)["randomNames"])
      if (n.is_string()) names.push_back(n.get<std::string>());
  if (names.empty()) engine::Log::Error("The asset OpponentNames holds no names.");
  return names;
}
// Builds the player's profile from the record as soon as the accessor has loaded it (it wakes
// first), so that a finished match always has stats to credit.
class ProfileLoader : public engine::Behaviour {
 public:
  ProfileLoader() = default;
  void OnEnable() override {
    // A new player can play the first level from the start.
    if (auto data = GameDataAccessor::gameData; data && data->isFirstTime && data->allLevels.empty())
      data->allLevels.push_back(0);
    if (PlayerProfileManager* profiles = PlayerProfileManager::Instance()) profiles->LoadInitialProfile();
  }
};
}  // namespace

// The first scene of a run: the persistent services live here. It is never loaded again, so
// none of them meets a copy of itself.
void RegisterStartupScene() {
  RegisterStartupTemplates();
  engine::SceneManager::Register(kStartupScene, [] {
    // First, so that it captures the lines of everything after it. The diagnostics live for
    // the whole run.
    auto* logs = engine::GameObject::Create("LogManager");
    logs->AddComponent<LogManager>();
    engine::DontDestroyOnLoad(logs);
    auto* diagnostics = engine::GameObject::Create("CrashReports");
    diagnostics->AddComponent<CrashReportClient>();
    diagnostics->AddComponent<BackTraceInitializer>();
    engine::DontDestroyOnLoad(diagnostics);
    if (DebugGUIOnGUI::Wanted()) {
      auto* console = engine::GameObject::Create("DebugConsole");
      console->AddComponent<DebugGUIOnGUI>();
      engine::DontDestroyOnLoad(console);
    }
    engine::GameObject::Create("GameDataAccessor")->AddComponent<GameDataAccessor>();
    engine::GameObject::Create("ProfileLoader")->AddComponent<ProfileLoader>();
    auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    sound->soundClips = engine::Resources::Load<SoundClips>("SoundClips");

    auto* vars = engine::GameObject::Create("RuntimeVariables")->AddComponent<RuntimeVariables>();
    // Released build: Play opens mode selection instead of going straight to Lucky Shot.
    vars->GameStatus = GameStatus::postLaunch;
    vars->randomNames = OpponentNames();
    vars->hudUIPrefab = engine::Resources::Load<engine::Template>(templates::kHud);

    engine::GameObject::Create("QualitySettingManager")->AddComponent<QualitySettingManager>();

    // The splash, the online start-up and the version gate, which end in the menus.
    BuildStartupSplash();
  });
}

}  // namespace content

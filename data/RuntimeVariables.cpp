/*
 * Holds the state that passes from one scene to the next and hands out the assets that go with it.
 * Awake settles which holder is the live one, Start loads the shared settings and character
 * assets, and Update counts the played time. The match HUD goes through a cycle: InstantiateHUD
 * creates it, EnableDisableUI needs it to exist, and ResetGameStatus lets go of it.
 */
#include "data/RuntimeVariables.h"

#include <fmt/format.h>

#include "engine/anim/Avatar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

engine::Ref<RuntimeVariables> RuntimeVariables::instance_;

RuntimeVariables* RuntimeVariables::Instance() { return instance_.get(); }

void RuntimeVariables::Awake() {
  // A second holder removes itself, so the scores and choices in the first one are not replaced by
  // fresh defaults.
  if (RuntimeVariables* live = instance_.get(); live && live != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
}

void RuntimeVariables::Start() {
  globalSettings = engine::Resources::Load<GlobalSettings>("GlobalSettings");
  // After Start globalSettings is never null, but meshWithAvatar may be, which is why Character
  // tests it.
  if (!globalSettings) {
    engine::Log::Error("The GlobalSettings asset is missing; the defaults are used.");
    globalSettings = std::make_shared<GlobalSettings>();
  }
  meshWithAvatar = engine::Resources::Load<MeshWithAvatar>("MeshWithAvatar");
  if (!meshWithAvatar) engine::Log::Error("The MeshWithAvatar asset is missing; characters have no bodies.");
}

void RuntimeVariables::Update() {
  gameTimeTotal_ += engine::Time::deltaTime();
  gameTime = static_cast<float>(gameTimeTotal_);
}

void RuntimeVariables::InstantiateHUD() {
  if (!hudUIPrefab) {
    engine::Log::Error("HUD UI is not assigned!");
    return;
  }
  engine::GameObject* made = engine::Instantiate(*hudUIPrefab);
  // A failed instantiation leaves no HUD, and EnableDisableUI then logs an error instead of
  // acting.
  hudUI = made ? made->GetComponent<MatchHud>() : nullptr;
  if (made && !hudUI) engine::Log::Error("The HUD template has no HudUI component.");
}

void RuntimeVariables::EnableDisableUI(bool isEnable) {
  if (!hudUI) {
    engine::Log::Error("HUD UI is not instantiated!");
    return;
  }
  hudUI->gameObject()->SetActive(isEnable);
}

const PlayerAvatarAndMesh* RuntimeVariables::Character(int index) const {
  if (!meshWithAvatar) {
    engine::Log::Error("MeshWithAvatar is not loaded; no character can be looked up.");
    return nullptr;
  }
  const auto& list = meshWithAvatar->playerAvatarAndMeshList;
  // The sign is tested first, because -1 cast to size_t would become a huge number.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    engine::Log::Error(fmt::format("Character index {} is not in MeshWithAvatar ({} characters).", index, list.size()));
    return nullptr;
  }
  return &list[static_cast<size_t>(index)];
}

std::shared_ptr<engine::Avatar> RuntimeVariables::GetSelectedAvatar(int index) const {
  const PlayerAvatarAndMesh* c = Character(index);
  return c ? c->playerAvatar : nullptr;
}

std::shared_ptr<engine::Template> RuntimeVariables::BodyMesh(int index) const {
  const PlayerAvatarAndMesh* c = Character(index);
  return c ? c->playerMesh : nullptr;
}

void RuntimeVariables::ResetGameStatus() {
  // Only the reference is dropped here; the HUD object itself is not destroyed.
  hudUI.reset();
  playerScore = 0;
  aiScore = 0;
  isMatchStarted = false;
}

const std::string& RuntimeVariables::GetRandomName() {
  if (randomNames.empty()) {
    engine::Log::Error("There are no random names to draw the opponent's name from.");
    aiNameSelected.clear();
    return aiNameSelected;
  }
  // The result refers to the member, so the next draw changes what an earlier caller still refers
  // to; copy it to keep it.
  aiNameSelected = randomNames[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(randomNames.size())))];
  return aiNameSelected;
}

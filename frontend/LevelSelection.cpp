/*
 * Builds the list of level buttons and decides what a press on each one does. AllLevelBtns runs
 * from Start and wires the play action only to levels in the save record; a locked one gets it
 * from UnlockLevelTemp once the ad's reward arrives. Both ways end in LevelBtnReference, which
 * records the choice in RuntimeVariables and moves on to the match or the versus window. Depth of
 * field is on while the panel is enabled.
 */
#include "frontend/LevelSelection.h"

#include <algorithm>
#include <string>

#include "data/GameDataAccessor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "frontend/GlobalUIManager.h"
#include "frontend/MenuScenes.h"
#include "data/RuntimeVariables.h"
#include "services/AdService.h"
#include "stadium/CourtGenerator.h"

namespace {
void SetDepthOfField(bool on) {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (vars && vars->courtShader) vars->courtShader->SetDepthOfField(on);
}
// The record lists unlocked levels by zero-based index, so 0 stands for "LEVEL 1". Without loaded
// data every level counts as locked.
bool SavedUnlocked(int index) {
  const std::shared_ptr<GameData> data = GameDataAccessor::gameData;
  return data && std::find(data->allLevels.begin(), data->allLevels.end(), index) != data->allLevels.end();
}
}  // namespace

void LevelSelection::Start() { AllLevelBtns(); }
void LevelSelection::OnEnable() { SetDepthOfField(true); }
void LevelSelection::OnDisable() { SetDepthOfField(false); }

void LevelSelection::AllLevelBtns() {
  // A levelNumber of zero or less returns before built_ is set, so a later call can still build
  // the list.
  if (built_ || levelNumber <= 0) return;
  built_ = true;
  if (!levelBtnPrefab) {
    engine::Log::Error("LevelSelection: no level button template; the list stays empty.");
    return;
  }
  // Ends as the highest unlocked index, since the loop runs upwards: with levels 0, 1 and 2 saved
  // it is 2, and "LEVEL 3" gets the highlight. It stays -1 when none is unlocked.
  int lastUnlocked = -1;
  for (int i = 0; i < levelNumber; ++i) {
    engine::GameObject* made = engine::Instantiate(*levelBtnPrefab, contentPanel ? contentPanel->transform() : transform());
    LevelBtns* level = made ? made->GetComponent<LevelBtns>() : nullptr;
    if (!level) {
      engine::Log::Error("LevelSelection: the level button template has no LevelBtns.");
      if (made) engine::Destroy(made);
      continue;
    }
    made->transform()->set_localScale(engine::Vector3(1.f));
    made->transform()->set_localPosition(engine::Vector3(0.f));
    made->set_name(std::to_string(i));
    if (level->levelNumber) level->levelNumber->set_text("LEVEL " + std::to_string(i + 1));
    allLevelsBtns.push_back(level);
    if (level->renderImg) {
      auto preview = levelRenderer ? levelRenderer->At(i) : nullptr;
      if (!preview) engine::Log::Error("LevelSelection: no preview picture for level " + std::to_string(i) + ".");
      level->renderImg->sprite = preview;
    }
    if (level->watchAdBtn) level->watchAdBtn->onClick.AddListener([this, i] { WatchAdBtnReference(i); });
    if (SavedUnlocked(i)) {
      if (level->lockImg) level->lockImg->SetActive(false);
      lastUnlocked = i;
      // Only an unlocked level gets the play listener here; a locked button has none from this
      // code until UnlockLevelTemp adds it.
      if (engine::Button* own = level->button()) own->onClick.AddListener([this, i] { LevelBtnReference(i); });
    } else if (level->lockImg) {
      level->lockImg->SetActive(true);
    }
    if (level->highLighter) level->highLighter->SetActive(false);
  }
  if (lastUnlocked >= 0 && lastUnlocked < static_cast<int>(allLevelsBtns.size()))
    if (LevelBtns* best = allLevelsBtns[static_cast<size_t>(lastUnlocked)].get(); best && best->highLighter)
      best->highLighter->SetActive(true);
}

void LevelSelection::WatchAdBtnReference(int index) {
  AdService::Rewarded([this, index] { UnlockLevelTemp(index); }, this);
}

void LevelSelection::UnlockLevelTemp(int index) {
  if (index < 0 || index >= static_cast<int>(allLevelsBtns.size())) {
    engine::Log::Error("UnlockLevelTemp: Index out of bounds: " + std::to_string(index));
    return;
  }
  engine::Log::Info("Unlock Level : " + std::to_string(index));
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) vars->currentLevelSelected = index;
  for (size_t i = 0; i < allLevelsBtns.size(); ++i) {
    LevelBtns* level = allLevelsBtns[i].get();
    if (!level) continue;
    // Moves the highlight in the same pass, switching it off on the other buttons.
    if (level->highLighter) level->highLighter->SetActive(static_cast<int>(i) == index);
    if (static_cast<int>(i) != index) continue;
    if (level->lockImg) level->lockImg->SetActive(false);
    if (engine::Button* own = level->button()) {
      // Old listeners go first, so a level that was already playable, or is rewarded twice, still
      // starts once per press.
      own->onClick.RemoveAllListeners();
      own->onClick.AddListener([this, index] { LevelBtnReference(index); });
    }
  }
}

void LevelSelection::LevelBtnReference(int index) {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  const bool tournament = vars && vars->isTournament;
  if (vars) {
    // The choice is stored before the scene load or panel change below, so whatever they start can
    // already read it.
    vars->isUIShown = false;
    vars->currentLevelSelected = index;
  }
  if (tournament) {
    MenuScenes::LoadWithBackdrop(MenuScenes::kGamePlay);
  } else if (GlobalUIManager* ui = GlobalUIManager::Instance()) {
    ui->VsWindowPanel();
  }
  // A level opened only by an ad is not remembered as the last environment. A true result also
  // proves that gameData is present, which the next line relies on.
  if (SavedUnlocked(index)) {
    GameDataAccessor::gameData->lastEnvSelected = index;
    if (GameDataAccessor* accessor = GameDataAccessor::Instance()) accessor->SaveGameData();
  }
}

#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "frontend/LevelBtns.h"
#include "match/LevelRenderers.h"

// The list of levels (stadiums): a saved-unlocked level plays at a press, a locked one opens for
// this menu visit through a rewarded ad.
class LevelSelection : public engine::Behaviour {
 public:
  LevelSelection() = default;

  // Preview sprite of each level.
  std::shared_ptr<LevelRenderers> levelRenderer;
  // Makes one LevelBtns.
  std::shared_ptr<engine::Template> levelBtnPrefab;
  // The scrolling row the buttons go in.
  engine::Ref<engine::RectTransform> contentPanel;
  int levelNumber = 0;
  // The created buttons; index = level index.
  std::vector<engine::Ref<LevelBtns>> allLevelsBtns;

  // Builds the buttons from the save record (once per panel object).
  void AllLevelBtns();
  // Asks for a rewarded ad whose reward opens level index for this visit.
  void WatchAdBtnReference(int index);
  // Opens level index until the menu is loaded again; the save record stays as it was.
  void UnlockLevelTemp(int index);
  // Plays level index: the versus window, or straight into the match in a tournament.
  void LevelBtnReference(int index);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool built_ = false;
};

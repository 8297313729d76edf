#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GamePlayTopBar;
class ScoreScreenPanel;

// The holder of the match scene's panels, for the match conductor.
class UIManager : public engine::Behaviour {
 public:
  // The newest instance; set when it wakes.
  static UIManager* Instance();
  engine::Ref<engine::Component> gameManager;
  engine::Ref<ScoreScreenPanel> scoreScreen;
  // The result panels (their type comes with the result screen).
  engine::Ref<engine::Component> winPanel;
  engine::Ref<engine::Component> losePanel;
  engine::Ref<GamePlayTopBar> gamePlayTopBar;
  engine::Ref<engine::GameObject> uiCanvas;
  engine::Ref<engine::GameObject> sideChangePanel;

  void Awake() override;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/TouchController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "players/CharacterHud.h"
#include "rally/BaseState.h"

namespace engine {
class Camera;
}

// The match's touch HUD: one group of touch buttons for the player's current state, the
// joystick, and pause with its panel of continue and quit.
class HudUI : public CharacterHud {
 public:
  // The HUD of the current point (the run-time state's), or none.
  static HudUI* Current();

  engine::Ref<engine::GameObject> hudButtons;
  engine::Ref<engine::GameObject> serviceBtns;
  engine::Ref<engine::GameObject> dinkBtns;
  engine::Ref<engine::GameObject> warningPanel;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::GameObject> joystick;
  engine::Ref<engine::Button> pauseBtn;
  engine::Ref<engine::Button> quitBtn;
  engine::Ref<engine::Button> continueBtn;
  engine::Ref<engine::TouchController> touchController;

  // Mobile: the group of the state shows, the others hide, the joystick shows. PC: only the
  // joystick hides.
  void SetHudUIState(BaseStateName stateName) override;
  engine::GameObject* DinkButtons() const override { return dinkBtns.get(); }
  engine::GameObject* ShotButtons() const override { return hudButtons.get(); }
  void SetTargetCameraToJoyStick(engine::Camera* camera);
  void PauseBtnReference();
  void QuitBtnReference();
  void ContinueBtnReference();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  // The scene the quit button returns to.
  static constexpr const char* kMenuScene = "UIScene";
};

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

// The choice of mode: career (the level list), Lucky Shot, the tutorial and the tournament. Its
// buttons slide in from the left one after another each time it is shown.
class ModeSelection : public engine::Behaviour {
 public:
  ModeSelection() = default;

  engine::Ref<engine::Button> careerBtn;
  engine::Ref<engine::Button> luckyShotBtn;
  engine::Ref<engine::Button> tutorialBtn;
  engine::Ref<engine::Button> tournmentBtn;
  // Seconds of one button's slide.
  float moveDuration = 0.5f;
  // Nothing reads it: each slide starts when the one before has ended.
  float delayBetweenButtons = 0.2f;
  // The sliding buttons, in slide order.
  std::vector<engine::Ref<engine::RectTransform>> modeButtons;
  // Their resting places, taken at the first show.
  std::vector<engine::Vector2> originalPositions;
  bool positionsStored = false;
  engine::Ease easeType = engine::Ease::OutCubic;

  // How far left of its resting place each button starts.
  static constexpr float kSlideFrom = -2300.f;

  void CareerBtnReference();
  void LuckyShotReference();
  // The tutorial has nothing to open yet.
  void TutorialBtnReference();
  // Starts a new ladder.
  void TournmentBtnReference();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine SlideInRoutine();
};

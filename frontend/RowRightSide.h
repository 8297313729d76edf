#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// One row of the character panel's comparison: the owned character's value against the centred
// card's, with the difference as a signed percentage.
class RowRightSide : public engine::Behaviour {
 public:
  // The owned character's value and the centred character's.
  engine::Ref<engine::Slider> ScoreOrg;
  engine::Ref<engine::Slider> ScorePredic;
  engine::Ref<engine::Image> greenImg;
  engine::Ref<engine::Image> redImg;
  // The difference as text.
  engine::Ref<engine::Text> powerScore;

  // Red with a minus sign when the centred character is higher, green with a plus when it is
  // lower, "0%" in white when equal. The percentage is of the owned value; an owned value of 0
  // reads as 100 % whenever the two differ.
  void CompareStat(float owned, float centred);

  static constexpr engine::Color kHigherColor{1, 0, 0, 1};
  static constexpr engine::Color kLowerColor{0, 1, 0, 1};
};

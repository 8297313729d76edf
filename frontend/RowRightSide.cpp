/*
 * Compares two values on one row: both sliders are set first, then the sign of the difference
 * picks the picture, text and colour. At most one picture is left on.
 */
#include "frontend/RowRightSide.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"

namespace {
void Show(engine::Image* image, bool on) {
  if (image) image->gameObject()->SetActive(on);
}
}  // namespace

void RowRightSide::CompareStat(float owned, float centred) {
  if (ScoreOrg) ScoreOrg->set_value(owned);
  if (ScorePredic) ScorePredic->set_value(centred);
  const float difference = centred - owned;
  // Against nothing owned, any difference is the whole of it rather than a division by zero.
  const float percent = owned != 0.f ? std::fabs(difference / owned) * 100.f : (difference != 0.f ? 100.f : 0.f);
  std::string text = "0%";
  engine::Color color = engine::colors::White;
  if (difference > 0.f) {
    Show(redImg, true);
    Show(greenImg, false);
    // The sign is the owned character's view: owned 50 against centred 60 gives "-20.0%", and
    // against 40 "+20.0%".
    text = fmt::format("-{:.1f}%", percent);
    color = kHigherColor;
  } else if (difference < 0.f) {
    Show(greenImg, true);
    Show(redImg, false);
    text = fmt::format("+{:.1f}%", percent);
    color = kLowerColor;
  } else {
    // Equal values switch both off, clearing what an earlier comparison left showing.
    Show(redImg, false);
    Show(greenImg, false);
  }
  if (powerScore) {
    powerScore->set_text(std::move(text));
    powerScore->color = color;
  }
}

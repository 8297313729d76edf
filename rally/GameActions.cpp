/*
 * Defines the static events through which the rally's parts signal one another, and turns a time
 * in seconds into clock text. The raisers are thin: they pass their argument, if they take one,
 * straight to a single event, without storing or checking it. The clock side works in two steps,
 * first reducing the seconds to whole numbers and then writing those numbers out. The FormatTime
 * overload that takes seconds simply chains the two.
 */
#include "rally/GameActions.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

engine::Event<> GameActions::OnServiceButtonPressed;
engine::Event<> GameActions::OnSliceButtonPressed;
engine::Event<> GameActions::OnNormalShootButtonPressed;
engine::Event<> GameActions::OnLobShootButtonPressed;
engine::Event<> GameActions::OnDinkButtonPressed;
engine::Event<engine::Vector3> GameActions::OnBallHitByOwner;
engine::Event<> GameActions::OnServiceHit;
engine::Event<> GameActions::MakeKitchenEntryLegal;
engine::Event<> GameActions::OnCutSceneFinished;
engine::Event<> GameActions::OnBallHitCourt;
engine::Event<engine::Vector3> GameActions::OnPlayerAimChanged;
engine::Event<int> GameActions::OnCharacterSelected;
engine::Event<engine::Vector3> GameActions::TargetPositionForPlayer;
engine::Event<> GameActions::OnBallStopped;
engine::Event<> GameActions::OnTwoGroundBounces;
engine::Event<> GameActions::cutSkipBtnPressed;
engine::Event<> GameActions::OnDinkingConditionMet;
engine::Event<> GameActions::OnOpponentHitBall;
engine::Event<> GameActions::OnPlayerInstantiate;
engine::Event<> GameActions::OnDinkingModeEnd;

void GameActions::InvokeServiceButtonAction() { OnServiceButtonPressed.Invoke(); }
void GameActions::InvokeSliceButtonAction() { OnSliceButtonPressed.Invoke(); }
void GameActions::InvokeNormalShootButtonAction() { OnNormalShootButtonPressed.Invoke(); }
void GameActions::InvokeLobShootButtonAction() { OnLobShootButtonPressed.Invoke(); }
void GameActions::InvokeDinkShootButton() { OnDinkButtonPressed.Invoke(); }
void GameActions::BallWithTargetPosition(engine::Vector3 target) { OnBallHitByOwner.Invoke(target); }
void GameActions::InvokeOnServiceHit() { OnServiceHit.Invoke(); }
void GameActions::InvokeKitchenEntryLegal() { MakeKitchenEntryLegal.Invoke(); }
void GameActions::InvokeCutSceneFinished() { OnCutSceneFinished.Invoke(); }
void GameActions::InvokeBallHitCourt() { OnBallHitCourt.Invoke(); }
void GameActions::TriggerPlayerAimChanged(engine::Vector3 aimPosition) { OnPlayerAimChanged.Invoke(aimPosition); }
void GameActions::CharacterSelected(int index) { OnCharacterSelected.Invoke(index); }
void GameActions::InvokeTargetPositionForPlayer(engine::Vector3 target) { TargetPositionForPlayer.Invoke(target); }
void GameActions::InvokeBallStopped() { OnBallStopped.Invoke(); }
void GameActions::InvokeTwoGroundBounces() { OnTwoGroundBounces.Invoke(); }
void GameActions::InvokeCutSkipBtnPressed() { cutSkipBtnPressed.Invoke(); }
void GameActions::InvokeDinkingConditionMet() { OnDinkingConditionMet.Invoke(); }
void GameActions::InvokeOpponentHitBall() { OnOpponentHitBall.Invoke(); }
void GameActions::PlayerInstantiate() { OnPlayerInstantiate.Invoke(); }
void GameActions::InvokeDinkingModeEnd() { OnDinkingModeEnd.Invoke(); }

namespace {
// Like a checked conversion to a 32-bit integer: NaN and huge values can't wrap into nonsense.
std::int32_t ToInt32(double v) {
  // NaN compares false with both limits below, so without this test it would reach the cast, whose
  // result is undefined for it. Infinities also give 0 here, not the nearest limit.
  if (!std::isfinite(v)) return 0;
  // The range has to be settled before the cast, since converting an out-of-range double to an
  // integer is undefined. Both 32-bit limits are exact as doubles, so 3e9 becomes 2147483647.
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}
}  // namespace

GameActions::ClockReading GameActions::ReadClock(float timeInSeconds) {
  const double t = timeInSeconds;
  // For 3725.5 s the hours are floor(1.03) = 1. The remainder after whole hours is 125.5 s, which
  // gives floor(2.09) = 2 minutes, and the remainder after whole minutes is 5.5 s, which gives 5
  // seconds.
  return {ToInt32(std::floor(t / 3600.0)), ToInt32(std::floor(std::fmod(t, 3600.0) / 60.0)),
          ToInt32(std::floor(std::fmod(t, 60.0)))};
}

std::string GameActions::FormatTime(const ClockReading& r, bool showHours) {
  // A reading of 1 hour, 2 minutes and 5 seconds is written "1:2:5" here, and "2:5" below, where
  // the hour is dropped and not folded into the minutes.
  if (showHours) return fmt::format("{0}:{1}:{2}", r.hours, r.minutes, r.seconds);
  return fmt::format("{0}:{1}", r.minutes, r.seconds);
}

std::string GameActions::FormatTime(float timeInSeconds, bool showHours) {
  return FormatTime(ReadClock(timeInSeconds), showHours);
}

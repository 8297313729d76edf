#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

// The game's one event hub: input, hitters, the ball, the kitchen referee, the movement states,
// the cut-scene and the menu raise and hear rally and UI signals here without knowing each other.
class GameActions {
 public:
  GameActions() = delete;

  static engine::Event<> OnServiceButtonPressed;
  static engine::Event<> OnSliceButtonPressed;
  static engine::Event<> OnNormalShootButtonPressed;
  static engine::Event<> OnLobShootButtonPressed;
  static engine::Event<> OnDinkButtonPressed;
  static engine::Event<engine::Vector3> OnBallHitByOwner;
  static engine::Event<> OnServiceHit;
  static engine::Event<> OnCutSceneFinished;
  static engine::Event<> OnBallHitCourt;
  static engine::Event<engine::Vector3> OnPlayerAimChanged;
  static engine::Event<int> OnCharacterSelected;
  static engine::Event<engine::Vector3> TargetPositionForPlayer;
  static engine::Event<> OnBallStopped;
  static engine::Event<> OnTwoGroundBounces;
  static engine::Event<> cutSkipBtnPressed;
  static engine::Event<> OnDinkingConditionMet;
  // The three public plain fields: any code may subscribe to them or raise them directly.
  static engine::Event<> OnOpponentHitBall;
  static engine::Event<> OnPlayerInstantiate;
  static engine::Event<> OnDinkingModeEnd;

  static void InvokeServiceButtonAction();
  static void InvokeSliceButtonAction();
  static void InvokeNormalShootButtonAction();
  static void InvokeLobShootButtonAction();
  static void InvokeDinkShootButton();
  static void BallWithTargetPosition(engine::Vector3 target);
  static void InvokeOnServiceHit();
  static void InvokeKitchenEntryLegal();
  static void InvokeCutSceneFinished();
  static void InvokeBallHitCourt();
  static void TriggerPlayerAimChanged(engine::Vector3 aimPosition);
  static void CharacterSelected(int index);
  static void InvokeTargetPositionForPlayer(engine::Vector3 target);
  static void InvokeBallStopped();
  static void InvokeTwoGroundBounces();
  static void InvokeCutSkipBtnPressed();
  static void InvokeDinkingConditionMet();
  static void InvokeOpponentHitBall();
  static void PlayerInstantiate();
  static void InvokeDinkingModeEnd();

  // "m:s", or "h:m:s" with showHours; no zero padding, minutes always within the hour.
  static std::string FormatTime(float timeInSeconds, bool showHours);
  // The whole hours, minutes (within the hour) and seconds (within the minute) a time reads as,
  // so that a clock shown every frame is written out only when its reading changes.
  struct ClockReading {
    std::int32_t hours = 0, minutes = 0, seconds = 0;
    bool operator==(const ClockReading&) const = default;
  };
  static ClockReading ReadClock(float timeInSeconds);
  static std::string FormatTime(const ClockReading& reading, bool showHours);

 private:
  // Nothing outside the hub can hear this one.
  static engine::Event<> MakeKitchenEntryLegal;
};

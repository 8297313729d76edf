/*
 * Polls the input layer once a frame and splits the result in two: the axes become a stored vector
 * that the states read when they run, and button presses become hub events that reach the hitter
 * and the serve as callbacks.
 */
#include "players/PlayerInput.h"

#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/input/InputSystem.h"
#include "rally/GameActions.h"

namespace {
engine::Ref<PlayerInput> s_Instance;
// Drops the instance at a run reset, so the next run's first Awake can claim the place.
const bool g_reset = engine::Run::OnReset([] { s_Instance.reset(); });

// The buttons in the order they are tested each frame, with their log lines. The names are made
// once: the input system looks buttons and axes up by string, every frame.
struct ButtonAction {
  std::string name;
  const char* logLine;
};
const ButtonAction kButtons[] = {
    {"Service", "Service Button Pressed"}, {"Slice", "Slice Button Pressed"}, {"Lob", "Lob Button Pressed"},
    {"TopSpin", "TopSpin Button Pressed"}, {"Dink", "Dink Button Pressed"},
};
const std::string kHorizontal(PlayerInput::kHorizontalAxis), kVertical(PlayerInput::kVerticalAxis);
}  // namespace

PlayerInput* PlayerInput::Instance() {
  (void)g_reset;
  return s_Instance.get();
}

void PlayerInput::Awake() {
  if (!s_Instance) s_Instance = this;
}

void PlayerInput::Start() { player = playerId; }

void PlayerInput::Update() {
  // While this is off the vector is left alone, so a value given through SetRawInput stays until
  // something else writes it.
  if (isInputEnabled)
    m_Movement = engine::Vector2(engine::Input::GetAxis(kHorizontal), engine::Input::GetAxis(kVertical));
  for (const ButtonAction& button : kButtons) {
    // Buttons pressed in the same frame are all raised, in table order; with Slice and Dink both
    // waiting for the ball, Dink comes last and replaces Slice.
    if (!engine::Input::GetButtonDown(button.name)) continue;
    engine::Log::Info(button.logLine);
    InvokeGameAction(button.name);
  }
}

void PlayerInput::InvokeGameAction(const std::string& actionType) {
  if (actionType == "Slice")
    GameActions::InvokeSliceButtonAction();
  else if (actionType == "Service")
    GameActions::InvokeServiceButtonAction();
  else if (actionType == "Lob")
    GameActions::InvokeLobShootButtonAction();
  else if (actionType == "TopSpin")
    GameActions::InvokeNormalShootButtonAction();
  else if (actionType == "Dink")
    GameActions::InvokeDinkShootButton();
}

void PlayerInput::EnableInput() { isInputEnabled = true; }

void PlayerInput::DisableInput() {
  isInputEnabled = false;
  // Needed because Update stops writing the vector: the last stick value would otherwise keep
  // steering.
  m_Movement = engine::Vector2(0.f);
}

void PlayerInput::SetRawInput(const engine::Vector2& input) { m_Movement = input; }

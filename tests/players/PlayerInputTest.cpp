/*
 * Drives a PlayerInput component with scripted axes and presses and checks what it passes on. The
 * fixture hooks one labelled listener to each of five static GameActions events, so the list of
 * labels shows both which events were raised and in what order. Tests set the script first and
 * then step the run, because the component picks the input up during a step. Direct calls such as
 * InvokeGameAction and DisableInput are checked without a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "players/PlayerInput.h"
#include "rally/GameActions.h"
#include "tests/support/TestRun.h"

namespace {

class PlayerInputTest : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    input = engine::GameObject::Create("Input")->AddComponent<PlayerInput>();
    Hear(GameActions::OnServiceButtonPressed, "Service");
    Hear(GameActions::OnSliceButtonPressed, "Slice");
    Hear(GameActions::OnLobShootButtonPressed, "Lob");
    Hear(GameActions::OnNormalShootButtonPressed, "Normal");
    Hear(GameActions::OnDinkButtonPressed, "Dink");
  }
  void Hear(engine::Event<>& event, std::string label) {
    // The label is captured by value because the parameter is gone by the time the event is
    // raised.
    event.AddFunction([this, label] { heard.push_back(label); });
  }
  engine::ScriptedInput& Script() { return engine::Input::scripted(); }

  PlayerInput* input = nullptr;
  std::vector<std::string> heard;
};

TEST_F(PlayerInputTest, ButtonsRaiseTheirEventsInOrderEvenWithInputDisabled) {
  Script().SetAxis(PlayerInput::kHorizontalAxis, 1.f);
  // Pressed in the reverse of the order expected below, so a match shows that the order comes from
  // PlayerInput and not from the presses. "TopSpin" is the button behind the "Normal" label.
  for (const char* button : {"Dink", "TopSpin", "Lob", "Slice", "Service"}) Script().Press(button);
  Step(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"Service", "Slice", "Lob", "Normal", "Dink"}));
  EXPECT_EQ(input->m_Movement, engine::Vector2(0.f)) << "the axes are not read while input is disabled";
  for (const char* line : {"Service Button Pressed", "Slice Button Pressed", "Lob Button Pressed", "TopSpin Button Pressed",
                           "Dink Button Pressed"})
    EXPECT_EQ(log->Count(line), 1) << line;
}

TEST_F(PlayerInputTest, AxesGiveTheUnclampedVectorWhileEnabledAndDisablingZeroesIt) {
  input->EnableInput();
  Script().SetAxis(PlayerInput::kHorizontalAxis, 1.f);
  Script().SetAxis(PlayerInput::kVerticalAxis, 1.f);
  Step(2);
  EXPECT_EQ(input->MoveInput(), engine::Vector2(1.f, 1.f));
  input->DisableInput();
  // The vector is zero at once, before another step. Both axes still stand at 1, so the check
  // after the next two steps shows that they are no longer read.
  EXPECT_EQ(input->MoveInput(), engine::Vector2(0.f));
  Step(2);
  EXPECT_EQ(input->MoveInput(), engine::Vector2(0.f));
}

TEST_F(PlayerInputTest, ActionNamesAreComparedExactly) {
  const struct {
    const char* action;
    // An empty list means that the name raises nothing: "service" and "Topspin" differ from a
    // known name only in case.
    std::vector<std::string> raised;
  } cases[] = {{"TopSpin", {"Normal"}}, {"Dink", {"Dink"}},       {"Slice", {"Slice"}}, {"Lob", {"Lob"}},
               {"Service", {"Service"}}, {"service", {}},          {"Topspin", {}},      {"", {}}};
  for (const auto& c : cases) {
    heard.clear();
    input->InvokeGameAction(c.action);
    EXPECT_EQ(heard, c.raised) << c.action;
  }
}

TEST_F(PlayerInputTest, TheFirstLiveInstanceStaysRecorded) {
  EXPECT_EQ(PlayerInput::Instance(), input);
  auto* later = engine::GameObject::Create("Later")->AddComponent<PlayerInput>();
  EXPECT_EQ(PlayerInput::Instance(), input);
  engine::Destroy(input->gameObject());
  Step(1);
  // The later instance is still alive but is not promoted: the record stays empty until another
  // PlayerInput is created.
  EXPECT_EQ(PlayerInput::Instance(), nullptr);
  auto* next = engine::GameObject::Create("Next")->AddComponent<PlayerInput>();
  EXPECT_EQ(PlayerInput::Instance(), next);
  (void)later;
}

}  // namespace

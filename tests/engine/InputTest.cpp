#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/TouchController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestRun.h"

namespace {

using engine::Input;
using engine::Vector2;

class InputTest : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::InputMap::Set({{"Horizontal", {"A", "Left"}, {"D", "Right"}, engine::GamepadAxis::LeftX, false},
                           {"Vertical", {"S"}, {"W"}, engine::GamepadAxis::LeftY, true}},
                          {{"Fire", {"Space"}, {engine::GamepadButton::South}}, {"Jump", {"J"}, {}}});
    engine::SceneManager::CreateScene("Input");
  }
  static void Key(const char* name, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = SDL_GetKeyFromName(name);
    engine::Run::Get<engine::InputSystem>().HandleEvent(&e);
  }
};

TEST_F(InputTest, AxesAreExactlyZeroAtRestAndButtonsGoDownOnce) {
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
  EXPECT_EQ(Input::GetAxis("No Such Axis"), 0.f);
  auto& script = Input::scripted();
  script.SetAxis("Horizontal", 3.f);
  script.Press("Fire");
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
  EXPECT_TRUE(Input::GetButton("Fire"));
  Step();
  EXPECT_FALSE(Input::GetButtonDown("Fire"));
  EXPECT_FALSE(Input::GetButton("Fire"));
  EXPECT_TRUE(Input::GetButtonUp("Fire"));
  script.SetAxis("Horizontal", 0.f);
  script.Hold("Jump");
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  Step();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
}

// Keys by name drive the axes digitally (opposite keys cancel) and the buttons once per press.
// Typed text and pressed keys from a script count in exactly one frame, however many frames
// follow; a held axis stays until let go.
// Bindings changed to other axis names (as many as before, or fewer): an axis no binding names
// any more reads nothing, even while the stick that drove it is still held.
TEST_F(InputTest, AnAxisNoLongerBoundReadsNothing) {
  auto& script = Input::scripted();
  script.SetAxis("Horizontal", 0.5f);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  engine::InputMap::Set({{"Steer", {"A"}, {"D"}, engine::GamepadAxis::LeftX, false},
                         {"Vertical", {"S"}, {"W"}, engine::GamepadAxis::LeftY, true}},
                        {{"Fire", {"Space"}, {engine::GamepadButton::South}}});
  script.SetAxis("Steer", -0.25f);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(Input::GetAxis("Steer"), -0.25f);
  engine::InputMap::Set({{"Vertical", {"S"}, {"W"}, engine::GamepadAxis::LeftY, true}}, {});
  Step();
  EXPECT_EQ(Input::GetAxis("Steer"), 0.f);
}

TEST_F(InputTest, ScriptedTextAndKeysCountOnceAndHeldAxesStay) {
  auto& script = Input::scripted();
  script.Type("ab");
  script.PressKey("Escape");
  script.SetAxis("Horizontal", 0.5f);
  Step();
  EXPECT_EQ(Input::inputString(), "ab");
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  for (int frame = 0; frame < 3; ++frame) {
    Step();
    EXPECT_EQ(Input::inputString(), "") << frame;
    EXPECT_FALSE(Input::GetKeyDown("Escape")) << frame;
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f) << frame;
  }
  script.Type("c");
  Step();
  EXPECT_EQ(Input::inputString(), "c");
  // Moved to another value, set again to the same, then held on a button: each frame reads it.
  script.SetAxis("Horizontal", -0.75f);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -0.75f);
  script.SetAxis("Horizontal", -0.75f);
  script.Hold("Jump");
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -0.75f);
  EXPECT_TRUE(Input::GetButton("Jump"));
  script.Release("Jump");
  Step();
  EXPECT_FALSE(Input::GetButton("Jump"));
  script.SetAxis("Horizontal", 0.f);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, KeyboardDrivesTheNamedAxesAndButtons) {
  Step();
  Key("A", true);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.f);
  Key("Right", true);
  Key("W", true);
  Key("Space", true);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.f);
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
  Step();
  EXPECT_FALSE(Input::GetButtonDown("Fire"));
  EXPECT_TRUE(Input::GetButton("Fire"));
  Key("A", false);
  Key("Right", false);
  Key("W", false);
  Key("Space", false);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
  EXPECT_TRUE(Input::GetButtonUp("Fire"));
}

// A stick at the lower left of the HUD, moving "Horizontal" and "Vertical".
engine::OnScreenJoystick* AddStick(engine::GameObject* root) {
  engine::GameObject* stickObject = engine::GameObject::Create("Stick", root->transform());
  engine::RectTransform::Of(stickObject)->Place({0, 0}, {0.5f, 0.5f}, {230, 230}, {320, 320});
  stickObject->AddComponent<engine::Image>();
  auto* stick = stickObject->AddComponent<engine::OnScreenJoystick>();
  stick->horizontalAxis = "Horizontal";
  stick->verticalAxis = "Vertical";
  stick->radius = 160;
  return stick;
}

// The on-screen stick and buttons feed the same names once their controller is connected; the
// stick returns to exactly 0 when let go.
TEST_F(InputTest, OnScreenControlsFeedTheMapWhileConnected) {
  engine::GameObject* root = engine::GameObject::Create("Hud");
  engine::RectTransform::Of(root);
  root->AddComponent<engine::Canvas>();
  auto* touch = root->AddComponent<engine::TouchController>();
  AddStick(root);
  engine::GameObject* fire = engine::GameObject::Create("Fire", root->transform());
  engine::RectTransform::Of(fire)->Place({1, 0}, {0.5f, 0.5f}, {-230, 230}, {220, 220});
  fire->AddComponent<engine::Image>();
  fire->AddComponent<engine::OnScreenButton>("Fire");

  auto& pointer = Input::scripted();
  pointer.PointerDown({230, 230});
  Step();
  pointer.PointerMove({230 + 80, 230});
  Step(2);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f) << "not connected yet";
  touch->Connect();
  Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
  pointer.PointerMove({230 + 400, 230 + 400});
  Step(2);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7071f, 1e-3f);
  pointer.PointerUp();
  Step(2);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);

  // A tap on the on-screen button is one press of the named button.
  pointer.PointerDown({1920 - 230, 230});
  pointer.PointerUp();
  Step();
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
  Step();
  EXPECT_FALSE(Input::GetButtonDown("Fire"));
  // Held on the button: held every frame, down once, up when let go.
  pointer.PointerDown({1920 - 230, 230});
  Step(2);
  EXPECT_TRUE(Input::GetButton("Fire"));
  Step();
  EXPECT_TRUE(Input::GetButton("Fire"));
  EXPECT_FALSE(Input::GetButtonDown("Fire"));
  pointer.PointerUp();
  Step(2);
  EXPECT_FALSE(Input::GetButton("Fire"));
  EXPECT_TRUE(Input::GetButtonUp("Fire"));
  root->SetActive(false);
  EXPECT_FALSE(touch->connected());
}

// A control taken away while pressed leaves the others as they were: a button held when its
// object goes, then another button and the stick, each still feed their names.
TEST_F(InputTest, AControlRemovedWhilePressedLeavesTheOthersWorking) {
  engine::GameObject* root = engine::GameObject::Create("Hud");
  engine::RectTransform::Of(root);
  root->AddComponent<engine::Canvas>();
  auto* touch = root->AddComponent<engine::TouchController>();
  auto button = [&](const char* name, float x) {
    engine::GameObject* go = engine::GameObject::Create(name, root->transform());
    engine::RectTransform::Of(go)->Place({1, 0}, {0.5f, 0.5f}, {x, 230}, {220, 220});
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::OnScreenButton>(name);
    return go;
  };
  engine::GameObject* fire = button("Fire", -230);
  button("Jump", -530);
  AddStick(root);
  touch->Connect();

  auto& pointer = Input::scripted();
  pointer.PointerDown({1920 - 230, 230});
  Step(2);
  ASSERT_TRUE(Input::GetButton("Fire"));
  engine::World::Get().DestroyNow(fire);
  Step();
  EXPECT_FALSE(Input::GetButton("Fire"));
  pointer.PointerUp();
  Step(2);

  pointer.PointerDown({1920 - 530, 230});
  Step(2);
  EXPECT_TRUE(Input::GetButton("Jump"));
  pointer.PointerUp();
  Step(2);
  EXPECT_FALSE(Input::GetButton("Jump"));

  pointer.PointerDown({230, 230});
  Step();
  pointer.PointerMove({230 + 80, 230});
  Step(2);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
  pointer.PointerUp();
  Step(2);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

}  // namespace

/*
 * Checks the UI layer through its public calls: where rectangles land on screen, which element
 * takes a press, what listeners hear, and how layout, text, input and scrolling behave. The
 * fixture starts each test with a new scene holding one canvas, and the tests hang their own
 * elements under it. Input arrives by two routes: ui().Press aims at an element directly, while
 * the scripted pointer and keyboard take effect when Step runs a frame. Layout groups and fitters
 * are settled by ResolveLayout, which has to run before their sizes are read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GuiContext.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/TestRun.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Shared fixture: the canvas is a root object that fills in for a whole menu, and the helpers
// build elements below it. Expected pixel values assume a 1920x1080 screen unless a test sets
// another size.
class UiTest : public testing_support::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::SceneManager::CreateScene("UI");
    canvas = GameObject::Create("Canvas");
    // Called for its effect, with the result dropped: the canvas object gets its RectTransform
    // before children are placed against it.
    RectTransform::Of(canvas);
    canvas->AddComponent<engine::Canvas>();
  }
  // Position and size are in reference units, not pixels, and the position runs from the anchor
  // point on the parent to the element's own pivot. The parent is dereferenced, so it must not be
  // null.
  static GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    RectTransform::Of(go)->Place(anchor, pivot, pos, size);
    return go;
  }
  // Anchor and pivot are both the middle, so pos is the offset of the button's centre from the
  // parent's centre. The Image is the graphic whose tint the pointer test reads.
  static engine::Button* ButtonAt(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* go = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    go->AddComponent<engine::Image>();
    return go->AddComponent<engine::Button>();
  }
  engine::UISystem& ui() { return engine::Run::Get<engine::UISystem>(); }
  GameObject* canvas = nullptr;
};

// Reference units scale with the screen's height; anchors, pivots and sizes place the rectangle.
TEST_F(UiTest, AnchorsPivotsAndResolutionGiveScreenRectangles) {
  // Expected rectangles are in pixels with y growing upwards from the bottom edge. The scale is
  // the screen height over 1080, so 1280x720 gives 2/3: the joystick's left edge is (230 - 160) *
  // 2/3 = 46.667. In the last case the left edge is 640 + (-2500 - 600) * 2/3 = -1426.667, so a
  // rectangle may lie wholly off screen and is not clamped.
  struct Case {
    int screenW, screenH;
    Vector2 anchor, pivot, pos, size;
    Rect expected;
  };
  const Case cases[] = {
      {1920, 1080, {0, 0}, {0.5f, 0.5f}, {230, 230}, {320, 320}, {70, 70, 320, 320}},           // joystick
      {1280, 720, {0, 0}, {0.5f, 0.5f}, {230, 230}, {320, 320}, {46.667f, 46.667f, 213.333f, 213.333f}},
      {1920, 1080, {1, 1}, {1, 1}, {-36, -36}, {96, 96}, {1788, 948, 96, 96}},                   // pause
      {2560, 1080, {1, 1}, {1, 1}, {-36, -36}, {96, 96}, {2428, 948, 96, 96}},                   // wider screen
      {1920, 1080, {0.5f, 1}, {0.5f, 1}, {0, -22}, {1100, 120}, {410, 938, 1100, 120}},         // top bar
      {1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {-2500, 0}, {1200, 520}, {-1426.667f, 186.667f, 800, 346.667f}},
  };
  for (const Case& c : cases) {
    // The size is set before the rectangle is read, as the same reference units give different
    // pixels on each screen.
    engine::Screen::SetSize(c.screenW, c.screenH);
    GameObject* e = Element("E", canvas, c.anchor, c.pivot, c.pos, c.size);
    const Rect r = RectTransform::Of(e)->ScreenRect();
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.screenW << "x" << c.screenH;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f);
    EXPECT_NEAR(r.width, c.expected.width, 0.01f);
    EXPECT_NEAR(r.height, c.expected.height, 0.01f);
    engine::DestroyImmediate(e);
  }
  // A child scales with its parent about the parent's pivot; stretch anchors follow the parent.
  engine::Screen::SetSize(1920, 1080);
  GameObject* parent = Element("P", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  // The parent becomes 600x300 pixels about its centre, so its lower left corner moves to (660,
  // 390).
  parent->transform()->set_localScale(engine::Vector3(1.5f));
  GameObject* child = GameObject::Create("C", parent->transform());
  // The insets are left, bottom, right and top in the parent's unscaled units. The child is
  // therefore 360x140 units, which the parent's scale turns into 540x210 pixels at (675, 420).
  RectTransform::Of(child)->Stretch(10, 20, 30, 40);
  const Rect r = RectTransform::Of(child)->ScreenRect();
  EXPECT_NEAR(r.x, 960 - 300 + 15, 0.01f);
  EXPECT_NEAR(r.y, 540 - 150 + 30, 0.01f);
  EXPECT_NEAR(r.width, (400 - 40) * 1.5f, 0.01f);
  EXPECT_NEAR(r.height, (200 - 60) * 1.5f, 0.01f);
}

TEST_F(UiTest, ButtonListenersRunInOrderOnlyWhenInteractable) {
  engine::Button* b = ButtonAt("B", canvas, {0, 0}, {200, 100});
  std::vector<int> calls;
  b->onClick.AddListener([&] { calls.push_back(1); });
  // AddListener returns an id, which is what RemoveListener takes. Removing the middle listener
  // must leave the order of the others alone.
  const int second = b->onClick.AddListener([&] { calls.push_back(2); });
  b->onClick.AddListener([&] { calls.push_back(3); });
  EXPECT_TRUE(ui().Press(b));
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  b->onClick.RemoveListener(second);
  b->Click();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
  b->interactable = false;
  // Click reports a refusal through its result, while Press also leaves the reason in
  // lastPressFailure.
  EXPECT_FALSE(b->Click());
  EXPECT_FALSE(ui().Press(b));
  EXPECT_EQ(ui().lastPressFailure(), "not interactable");
  b->interactable = true;
  b->onClick.RemoveAllListeners();
  // Click succeeds with no listeners at all: the result says that the button took the click, not
  // that someone heard it. The count stays at 5, three calls from the first click and two from the
  // second.
  EXPECT_TRUE(b->Click());
  EXPECT_EQ(calls.size(), 5u);
}

// The real pointer path: a scripted press and release over a button clicks it and tints it
// while held; a release elsewhere does not click.
TEST_F(UiTest, PointerPressAndReleaseClickTheButtonUnderIt) {
  engine::Button* b = ButtonAt("B", canvas, {0, 0}, {200, 100});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  auto& pointer = engine::Input::scripted();
  // The centre of the screen, which is also the button's centre. The scripted state is only acted
  // on in the Step that follows.
  pointer.PointerDown({960, 540});
  Step();
  EXPECT_TRUE(b->isPressed());
  EXPECT_LT(b->GetComponent<engine::Image>()->tint.r, 1.f);
  pointer.PointerUp();
  Step();
  EXPECT_EQ(clicks, 1);
  pointer.PointerDown({960, 540});
  Step();
  // The button covers x 860 to 1060 and y 490 to 590, so this point is well outside it. Move and
  // release are handed over in the same frame, and the release must be judged at the new position.
  pointer.PointerMove({100, 100});
  pointer.PointerUp();
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, SliderRaisesOnlyOnChange) {
  GameObject* go = Element("S", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
  go->AddComponent<engine::Image>();
  auto* s = go->AddComponent<engine::Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  std::vector<float> seen;
  // Values are compared after clamping and rounding, so the listener hears 3, then 10 for the 42,
  // then 7 for the 6.6, and nothing for the calls between.
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s->set_value(3);
  s->set_value(3);
  s->set_value(42);   // clamped to 10
  s->set_value(10);   // no change after the clamp
  // Silent, but the value is stored: were it still 10, the 5.4 below would round to 5 and count as
  // a change.
  s->SetValueWithoutNotify(5);
  s->wholeNumbers = true;
  s->set_value(5.4f);  // rounds to 5: no change
  s->set_value(6.6f);
  EXPECT_EQ(seen, (std::vector<float>{3, 10, 7}));
  // A tap sets the value under the pointer (the centre here).
  EXPECT_TRUE(ui().Press(go));
  // Halfway between 0 and 10, and already whole, so wholeNumbers leaves it as it is.
  EXPECT_FLOAT_EQ(s->value(), 5);
}

TEST_F(UiTest, HitTestingFollowsSiblingOrderAndCanvasGroups) {
  engine::Button* lower = ButtonAt("Lower", canvas, {0, 0}, {300, 300});
  engine::Button* upper = ButtonAt("Upper", canvas, {50, 0}, {300, 300});
  // Lower spans x 810 to 1110 and Upper 860 to 1160, so x 985 lies in both and the later sibling
  // wins.
  const Vector2 overlap(960 + 25, 540);
  EXPECT_EQ(ui().Raycast(overlap)->gameObject(), upper->gameObject());
  EXPECT_FALSE(ui().Press(lower));  // its centre is covered by the later sibling
  EXPECT_EQ(ui().lastPressFailure(), "covered by Upper");

  lower->transform()->SetAsLastSibling();
  EXPECT_EQ(ui().Raycast(overlap)->gameObject(), lower->gameObject());
  EXPECT_TRUE(ui().Press(lower));

  // A group that does not block raycasts lets the pointer through to what lies below.
  auto* group = lower->gameObject()->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(ui().Raycast(overlap)->gameObject(), upper->gameObject());
  EXPECT_FALSE(ui().Press(lower));
  // Blocking is restored first, so that the next refusal can only come from the group's
  // interactable flag.
  group->blocksRaycasts = true;
  group->interactable = false;
  EXPECT_FALSE(ui().Press(lower));
  EXPECT_FALSE(lower->IsInteractable());
  group->interactable = true;
  lower->gameObject()->SetActive(false);
  EXPECT_FALSE(ui().Press(lower));
  // Upper's centre at x 1010 also lies under Lower, which is now the last sibling, so this press
  // depends on Lower having been deactivated above.
  EXPECT_TRUE(ui().Press("Canvas/Upper"));
  EXPECT_FALSE(ui().Press("Canvas/Nothing"));
}

// Canvases draw by sorting order; one placed under another is drawn as part of it, once, and
// stands on its own again when taken out.
TEST_F(UiTest, ACanvasMovedUnderAnotherDrawsWithItAndAloneAgainWhenTakenOut) {
  Element("Back", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10})->AddComponent<engine::Image>();
  GameObject* overlay = GameObject::Create("Overlay");
  RectTransform::Of(overlay);
  auto* overlayCanvas = overlay->AddComponent<engine::Canvas>();
  overlayCanvas->sortingOrder = 5;
  Element("Front", overlay, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10})->AddComponent<engine::Image>();
  // Lists the graphics in draw order, earliest first. A canvas drawn both alone and within its
  // parent would show up here as a repeated name.
  auto names = [this] {
    std::string out;
    for (engine::Graphic* g : ui().DrawList()) out += g->gameObject()->name() + " ";
    return out;
  };
  EXPECT_EQ(names(), "Back Front ");
  // The first canvas keeps its default order, which 5 follows and -1 precedes. The -1 stays set
  // through the reparenting below.
  overlayCanvas->sortingOrder = -1;
  EXPECT_EQ(names(), "Front Back ");
  overlay->transform()->SetParent(canvas->transform());
  overlay->transform()->SetAsFirstSibling();
  EXPECT_EQ(names(), "Front Back ");  // drawn within the first canvas, before its later child
  // This is the step that tells the two rules apart: by sorting order -1 Front would still come
  // first, but as a nested canvas it follows its place among the siblings.
  overlay->transform()->SetAsLastSibling();
  EXPECT_EQ(names(), "Back Front ");
  overlay->transform()->SetParent(nullptr);
  EXPECT_EQ(names(), "Front Back ");  // its own sorting order again
  overlay->SetActive(false);
  EXPECT_EQ(names(), "Back ");
}

TEST_F(UiTest, VerticalLayoutWithFitterStacksRows) {
  GameObject* list = Element("List", canvas, {0.5f, 1}, {0.5f, 1}, {0, -100}, {600, 0});
  auto* v = list->AddComponent<engine::VerticalLayoutGroup>();
  v->spacing = 2;
  v->childControlWidth = true;
  v->childControlHeight = true;
  v->childForceExpandWidth = true;
  v->childForceExpandHeight = false;
  // The list starts with height 0 and takes its height from its rows. With its pivot at the top,
  // it grows downwards.
  list->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) {
    GameObject* row = GameObject::Create("Row", list->transform());
    rows.push_back(RectTransform::Of(row));
    row->AddComponent<engine::LayoutElement>()->preferredHeight = 80;
  }
  GameObject* hidden = GameObject::Create("Hidden", list->transform());
  RectTransform::Of(hidden);
  // An inactive child must add neither height nor spacing: counting it would make the list at
  // least 246 high instead of 244.
  hidden->SetActive(false);
  ui().ResolveLayout();
  EXPECT_FLOAT_EQ(RectTransform::Of(list)->rect().height, 3 * 80 + 2 * 2);
  const Rect listRect = RectTransform::Of(list)->ScreenRect();
  for (int i = 0; i < 3; ++i) {
    const Rect r = rows[static_cast<size_t>(i)]->ScreenRect();
    EXPECT_FLOAT_EQ(r.width, 600);
    EXPECT_FLOAT_EQ(r.height, 80);
    EXPECT_FLOAT_EQ(r.x, listRect.x);
    // A rectangle's y is its bottom edge, so y + height is the top. Each row starts 80 + 2 below
    // the one before: 0, 82 and 164 under the list's top.
    EXPECT_FLOAT_EQ(r.y + r.height, listRect.y + listRect.height - static_cast<float>(i) * 82.f);
  }
}

// A canvas switched off is not laid out, and is laid out again as soon as it is back on, however
// it was switched off.
TEST_F(UiTest, ALayoutFollowsItsCanvasOffAndOnAgain) {
  GameObject* list = Element("List", canvas, {0.5f, 1}, {0.5f, 1}, {0, -100}, {600, 0});
  list->AddComponent<engine::VerticalLayoutGroup>()->childControlHeight = true;
  list->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  GameObject* row = GameObject::Create("Row", list->transform());
  RectTransform::Of(row);
  auto* element = row->AddComponent<engine::LayoutElement>();
  element->preferredHeight = 80;
  auto* canvasComponent = canvas->GetComponent<engine::Canvas>();
  struct Case {
    const char* what;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"the canvas disabled", [&](bool on) { canvasComponent->set_enabled(on); }},
      {"its object inactive", [&](bool on) { canvas->SetActive(on); }},
  };
  // The expected height carries over from case to case: 80 becomes 120 after the first and 160
  // after the second.
  float height = 80;
  for (const Case& c : cases) {
    ui().ResolveLayout();
    EXPECT_FLOAT_EQ(RectTransform::Of(list)->rect().height, height) << c.what;
    c.set(false);
    // Changed while the canvas is off, so a layout that ran too early and one that failed to run
    // afterwards each give a wrong height.
    element->preferredHeight = height + 40;
    ui().ResolveLayout();
    EXPECT_FLOAT_EQ(RectTransform::Of(list)->rect().height, height) << c.what << ": laid out while off";
    c.set(true);
    ui().ResolveLayout();
    height += 40;
    EXPECT_FLOAT_EQ(RectTransform::Of(list)->rect().height, height) << c.what << ": not laid out once back";
  }
}

TEST_F(UiTest, TextIsPlainAndCutToItsWidth) {
  // Control characters, the tab included, are dropped, while markup stays as literal text. The
  // literals are split because a hex escape would otherwise swallow following letters such as the
  // e of "ex".
  EXPECT_EQ(engine::Text::Sanitize("Al\x01" "ex\tB\x7F" "<b>x</b>"), "AlexB<b>x</b>");
  // The byte FF cannot occur in UTF-8, so it is replaced by U+FFFD, whose three bytes are spelled
  // out here.
  EXPECT_EQ(engine::Text::Sanitize("bad\xFF" "byte"), "bad\xEF\xBF\xBD" "byte");
  GameObject* go = Element("Name", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 50});
  auto* t = go->AddComponent<engine::Text>("Bartholomew Montgomery-Smythe");
  t->fontSize = 36;
  const auto lines = t->LayoutLines(36, 200);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LT(lines[0].size(), t->text().size());
  // The ellipsis U+2026 takes three bytes, hence the last three of the string. The width check
  // below includes it, so room for it has to be left when cutting.
  EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "\xE2\x80\xA6");
  EXPECT_LE(engine::Run::Get<engine::GuiContext>().TextWidth(lines[0], 36), 200.f);
  EXPECT_EQ(t->LayoutLines(36, 2000)[0], t->text());
}

TEST_F(UiTest, InputFieldEditsByCodePointWithinItsLimit) {
  GameObject* go = Element("Field", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 80});
  go->AddComponent<engine::Image>();
  auto* f = go->AddComponent<engine::InputField>();
  f->characterLimit = 5;
  std::vector<std::string> changes, ends;
  f->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  f->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  EXPECT_TRUE(ui().Press(f));
  EXPECT_TRUE(f->isFocused());
  // The line break is not added to the text and does not end the edit, as the field still takes
  // the Backspace that follows.
  engine::Input::scripted().Type("Zoë\n");
  Step();
  EXPECT_EQ(f->text(), "Zoë");
  engine::Input::scripted().PressKey("Backspace");
  Step();
  // Backspace removes the whole ë, which is two bytes in UTF-8.
  EXPECT_EQ(f->text(), "Zo");
  engine::Input::scripted().Type("éèêë");
  Step();
  // Two characters are there and four are typed, so the limit of 5 admits three and drops the
  // last. The result is eight bytes long, so the limit does not count bytes.
  EXPECT_EQ(f->text(), "Zoéèê");
  engine::Input::scripted().PressKey("Return");
  Step();
  EXPECT_FALSE(f->isFocused());
  // One notice per frame with a change, not one per character typed.
  EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zo", "Zoéèê"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Zoéèê"}));
}

TEST_F(UiTest, ScrollRectNormalisedPositionMovesTheContent) {
  GameObject* view = Element("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200});
  view->AddComponent<engine::Image>();
  auto* sr = view->AddComponent<engine::ScrollRect>();
  // Anchored and pivoted at the view's top left, so anchoredPosition.x is how far the content has
  // shifted. It can travel 2000 - 800 = 1200 units: 0.5 gives -600, and 2 is clamped to 1 and
  // gives -1200.
  GameObject* content = Element("Content", view, {0, 1}, {0, 1}, {0, 0}, {2000, 200});
  sr->content = RectTransform::Of(content);
  sr->vertical = false;
  EXPECT_FLOAT_EQ(sr->horizontalNormalizedPosition(), 0);
  sr->set_horizontalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(RectTransform::Of(content)->anchoredPosition().x, -600);
  sr->set_horizontalNormalizedPosition(2.f);
  EXPECT_FLOAT_EQ(RectTransform::Of(content)->anchoredPosition().x, -1200);
  EXPECT_FLOAT_EQ(sr->horizontalNormalizedPosition(), 1);
}

}  // namespace

namespace {

// A board in the world is drawn where the main camera sees it, smaller further away, and is
// never hit by the pointer.
TEST_F(UiTest, WorldCanvasFollowsTheCamera) {
  GameObject* camObject = GameObject::Create("Main Camera");
  // The tag marks this as the main camera, through which the board's screen rectangle is worked
  // out.
  camObject->set_tag(engine::Camera::kMainCameraTag);
  camObject->AddComponent<engine::Camera>()->fieldOfView = 60.f;
  GameObject* board = GameObject::Create("Clock");
  auto* rt = RectTransform::Of(board);
  rt->set_sizeDelta({400, 100});
  auto* c = board->AddComponent<engine::Canvas>();
  c->renderMode = engine::Canvas::RenderMode::WorldSpace;
  board->transform()->set_localScale(engine::Vector3(0.01f));  // 4 m x 1 m
  board->transform()->set_position({0, 0, 10});
  GameObject* text = GameObject::Create("Text", board->transform());
  // The text fills the board, so its rectangle stands for the board's own.
  RectTransform::Of(text)->Stretch();
  text->AddComponent<engine::Text>("0:0");
  const Rect near = RectTransform::Of(text)->ScreenRect();
  EXPECT_NEAR(near.center().x, 960, 0.5f);
  EXPECT_NEAR(near.center().y, 540, 0.5f);
  board->transform()->set_position({0, 0, 20});
  const Rect far = RectTransform::Of(text)->ScreenRect();
  // Twice the distance gives half the width.
  EXPECT_NEAR(far.width, near.width * 0.5f, 0.5f);
  EXPECT_EQ(ui().Raycast(far.center()), nullptr);
  board->transform()->set_position({0, 0, -5});  // behind the camera: not drawn
  // An empty rectangle, rather than a mirrored one projected from behind the camera.
  EXPECT_EQ(RectTransform::Of(text)->ScreenRect().width, 0.f);
}

}  // namespace

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "services/DebugGUIOnGUI.h"
#include "tests/support/TestRun.h"

namespace {

namespace dc = debug_console;
using engine::Vector2;

TEST(DebugConsoleLayout, GeometryOfTheWindow) {
  // The window when it wakes, then fitted to the screen.
  struct Start {
    Vector2 screen;
    dc::Rect fitted;
  };
  for (const Start& c : {Start{{1920, 1080}, {10, 10, 300, 400}}, Start{{600, 400}, {10, 10, 240, 320}},
                         Start{{250, 300}, {10, 10, 100, 240}}}) {
    const Vector2 size = dc::InitialSize(c.screen, {300, 400});
    EXPECT_EQ(dc::FitToScreen({10, 10, size.x, size.y}, c.screen, 10), c.fitted) << c.screen.x;
  }
  // The screen shrinks under a window: it shrinks to the room and moves back inside.
  EXPECT_EQ(dc::FitToScreen({500, 300, 300, 400}, {600, 400}, 10), (dc::Rect{290, 10, 300, 380}));
  EXPECT_EQ(dc::FitToScreen({-50, -5, 300, 400}, {1920, 1080}, 10), (dc::Rect{10, 10, 300, 400}));

  // Resizing: within the limits, and never closer than the margin to the right or bottom edge.
  struct Drag {
    Vector2 mouse;
    Vector2 size;
  };
  const dc::Rect w{100, 100, 300, 400};
  for (const Drag& d : {Drag{{500, 600}, {400, 500}}, Drag{{150, 150}, {300, 400}}, Drag{{900, 1100}, {600, 800}},
                        Drag{{5000, 5000}, {600, 800}}}) {
    EXPECT_EQ(dc::ResizeTo(w, d.mouse, {300, 400}, {600, 800}, {1920, 1080}, 10), d.size) << d.mouse.x;
  }
  // Past the edges of a small screen: the window stops 10 px before them.
  EXPECT_EQ(dc::ResizeTo(w, {2000, 2000}, {300, 400}, {600, 800}, {600, 480}, 10), (Vector2{490, 370}));

  // The handle: the corner square, left and top edges included, right and bottom ones not.
  const dc::Rect handle = dc::ResizeHandle(w, {20, 20});
  EXPECT_EQ(handle, (dc::Rect{380, 480, 20, 20}));
  EXPECT_TRUE(dc::Contains(handle, {380, 480}));
  EXPECT_TRUE(dc::Contains(handle, {399.9f, 499.9f}));
  EXPECT_FALSE(dc::Contains(handle, {400, 490}));
  EXPECT_FALSE(dc::Contains(handle, {390, 500}));
}

TEST(DebugConsoleLayout, FrameRateColours) {
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  struct Case {
    float fps;
    engine::Color colour;
  };
  for (const Case& c : {Case{0, red}, Case{29.99f, red}, Case{30, dc::kYellow}, Case{59.99f, dc::kYellow}, Case{60, green},
                        Case{240, green}})
    EXPECT_EQ(dc::FpsColor(c.fps), c.colour) << c.fps;
}

TEST(DebugConsoleLayout, ContentHeightAndSections) {
  struct Case {
    int n;
    float height;
  };
  for (const Case& c : {Case{0, 390}, Case{1, 470}, Case{3, 520}, Case{4, 545}, Case{6, 545}})
    EXPECT_EQ(dc::ContentHeight(c.n), c.height) << c.n;

  // Without custom values CONTROLS follows SCENE STATS after 10 px.
  auto plain = dc::Sections(300, 0);
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_EQ(plain[2].title, "SCENE STATS");
  EXPECT_EQ(plain[3].title, "CONTROLS");
  EXPECT_EQ(plain[3].header.y, plain[2].box.y + plain[2].box.height + 10);
  EXPECT_EQ(plain[3].box, (dc::Rect{0, 350, 280, 40}));
  // The custom box grows 25 px a value up to 100.
  for (const Case& c : {Case{1, 45}, Case{3, 95}, Case{6, 100}}) {
    auto s = dc::Sections(300, c.n);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[3].title, "CUSTOM STATS");
    EXPECT_EQ(s[3].box.height, c.height) << c.n;
    EXPECT_EQ(s[4].header.y, s[3].box.y + c.height + 10);
  }
}

class DebugConsoleTest : public testing_support::RunTest {};

TEST_F(DebugConsoleTest, HidingTheGameUiFadesEveryCanvasAndShowingItPutsTheAlphasBack) {
  auto canvas = [](const char* name, bool active) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::Canvas>();
    go->SetActive(active);
    return go;
  };
  auto* grouped = canvas("Grouped", true);
  grouped->AddComponent<engine::CanvasGroup>()->alpha = 0.7f;
  auto* bare = canvas("Bare", true);
  auto* inactive = canvas("Inactive", false);
  auto* console = engine::GameObject::Create("DebugConsole")->AddComponent<DebugGUIOnGUI>();

  console->ToggleUIVisibility();
  EXPECT_FALSE(console->isGameUIVisible);
  for (auto* go : {grouped, bare, inactive}) {
    ASSERT_NE(go->GetComponent<engine::CanvasGroup>(), nullptr) << go->name();
    EXPECT_EQ(go->GetComponent<engine::CanvasGroup>()->alpha, 0.f) << go->name();
    // Only the alpha changes: a hidden canvas still takes the pointer.
    EXPECT_TRUE(go->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    EXPECT_TRUE(go->GetComponent<engine::CanvasGroup>()->interactable);
  }
  // Made while hidden, with a group of its own: untouched now, opaque on showing.
  auto* late = canvas("Late", true);
  late->AddComponent<engine::CanvasGroup>()->alpha = 0.3f;

  console->ToggleUIVisibility();
  EXPECT_TRUE(console->isGameUIVisible);
  EXPECT_FLOAT_EQ(grouped->GetComponent<engine::CanvasGroup>()->alpha, 0.7f);
  EXPECT_EQ(bare->GetComponent<engine::CanvasGroup>()->alpha, 1.f);
  EXPECT_EQ(inactive->GetComponent<engine::CanvasGroup>()->alpha, 1.f);
  EXPECT_EQ(late->GetComponent<engine::CanvasGroup>()->alpha, 1.f);
  EXPECT_TRUE(console->gameUIElementsAlpha.empty());
}

TEST_F(DebugConsoleTest, TheWindowFitsTheScreenAndCountsTheObjects) {
  engine::Screen::SetSize(600, 400);
  auto* console = engine::GameObject::Create("DebugConsole")->AddComponent<DebugGUIOnGUI>();
  engine::GameObject::Create("Off")->SetActive(false);
  Step(40);  // past the 0.5 s refresh
  EXPECT_EQ(console->windowRect, (dc::Rect{10, 10, 240, 320}));
  EXPECT_EQ(console->totalObjects, 2);
  EXPECT_EQ(console->activeObjects, 1);
  engine::Screen::SetSize(200, 250);
  Step();
  EXPECT_EQ(console->windowRect, (dc::Rect{10, 10, 180, 230}));
  Step(64 * 2);
  EXPECT_NEAR(console->fps, 64.f, 0.5f);
}

}  // namespace

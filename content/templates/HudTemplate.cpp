// The touch HUD of a match: the joystick bottom-left, the serve, shot and dink buttons
// bottom-right (one group per player state, all hidden at first and on PC), pause top-right,
// and the pause panel with continue and quit.
#include "content/InputBindings.h"
#include "content/art/Palette.h"
#include "content/templates/Templates.h"
#include "content/ui/UiKit.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/TouchController.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "match/HudUI.h"

namespace content {

namespace {

using engine::Vector2;
namespace pal = palette;
namespace ui = uikit;

// Builds the HUD as one canvas and hands its parts to HudUI, which is left to show and hide them.
// The touch controls write to the same named inputs as the other devices, so this code handles no
// presses itself. The joystick, the three button groups and the pause panel start inactive; the
// pause button is the only control that starts visible. The button groups share the bottom-right
// corner and overlap, so they are meant to be shown one at a time.
struct HudLayout {
  Vector2 joystickCentre{230, 230};
  float joystickRadius = 160.f;
  float knobSize = 130.f;
  float serveSize = 220.f;
  Vector2 serveCentre{-230, 230};
  float shotSize = 180.f;
  float shotGap = 22.f;
  Vector2 groupMargin{-60, 60};
  float pauseSize = 96.f;
  Vector2 pauseMargin{-36, -36};
  Vector2 pausePanelSize{800, 480};
  Vector2 panelButtonSize{300, 110};
};
constexpr HudLayout kLayout{};
constexpr int kHudSortingOrder = 10;

// A round on-screen button that presses an input button.
engine::GameObject* TouchButton(const std::string& name, engine::Transform* parent, const std::string& caption,
                                const std::string& action, float size, const engine::Color& face) {
  // Half the size as corner radius makes the square a circle, and the caption scales with it: 180
  // units give a font of 34.2, 220 give 41.8. Inside a grid the position of 0 is only a start, as
  // the grid places the button.
  engine::GameObject* go = ui::Element(name, parent, ui::kCentre, ui::kCentre, {0, 0}, {size, size});
  ui::Panel(go, face, size * 0.5f);
  go->AddComponent<engine::OnScreenButton>(action);
  ui::Label("Text", go->transform(), caption, size * 0.19f, pal::TextLight);
  return go;
}

engine::GameObject* ShotGroup(const std::string& name, engine::Transform* parent,
                              const std::vector<std::pair<std::string, std::string>>& buttons, int columns) {
  // Rounds up, so a half-filled last row still counts: four buttons in two columns give (4 + 1) /
  // 2 = 2 rows, three also give 2, two give 1. The column count must be at least 1, as it is the
  // divisor.
  const int rows = (static_cast<int>(buttons.size()) + columns - 1) / columns;
  // As many gaps as cells, less one: two columns are 2 * (180 + 22) - 22 = 382 wide. The group is
  // pinned by its bottom-right corner, so a second row extends it upwards.
  const Vector2 size(static_cast<float>(columns) * (kLayout.shotSize + kLayout.shotGap) - kLayout.shotGap,
                     static_cast<float>(rows) * (kLayout.shotSize + kLayout.shotGap) - kLayout.shotGap);
  engine::GameObject* group = ui::Element(name, parent, ui::kBottomRight, ui::kBottomRight, kLayout.groupMargin, size);
  auto* grid = group->AddComponent<engine::GridLayoutGroup>();
  // The same size is passed to TouchButton below; a different cell size would leave the round
  // corners and the font at the wrong scale.
  grid->cellSize = Vector2(kLayout.shotSize);
  grid->spacing = Vector2(kLayout.shotGap);
  grid->constraintCount = columns;
  for (const auto& [caption, action] : buttons)
    TouchButton(caption, group->transform(), caption, action, kLayout.shotSize, pal::ButtonFace);
  group->SetActive(false);
  return group;
}

engine::GameObject* BuildHud() {
  engine::GameObject* root = ui::CanvasRoot("HudUI", kHudSortingOrder);
  auto* hud = root->AddComponent<HudUI>();
  // Relies on CanvasRoot having put a Canvas on the root.
  hud->canvas = root->GetComponent<engine::Canvas>();
  hud->touchController = root->AddComponent<engine::TouchController>();
  engine::Transform* t = root->transform();

  // Joystick: a faint disc with a knob.
  const float d = kLayout.joystickRadius * 2.f;
  // The pivot is the disc's centre, so joystickCentre is where its middle stands: 230 units from
  // both edges, with a radius of 160, leaves 70 units free.
  engine::GameObject* stick = ui::Element("Joystick", t, ui::kBottomLeft, ui::kCentre, kLayout.joystickCentre, {d, d});
  ui::Panel(stick, engine::Color(1, 1, 1, 0.16f), kLayout.joystickRadius);
  auto* js = stick->AddComponent<engine::OnScreenJoystick>();
  js->horizontalAxis = input::kMoveHorizontal;
  js->verticalAxis = input::kMoveVertical;
  // The same radius the disc is drawn with, so the stick's range matches what the player sees.
  js->radius = kLayout.joystickRadius;
  engine::GameObject* knob = ui::Element("Knob", stick->transform(), ui::kCentre, ui::kCentre, {0, 0}, Vector2(kLayout.knobSize));
  engine::Image* knobImage = ui::Panel(knob, engine::Color(1, 1, 1, 0.65f), kLayout.knobSize * 0.5f);
  // A touch that begins on the knob passes through to the disc below, which carries the joystick
  // component.
  knobImage->raycastTarget = false;
  js->handle = engine::RectTransform::Of(knob);
  stick->SetActive(false);
  hud->joystick = stick;

  // Serve.
  engine::GameObject* serve = ui::Element("ServiceButtons", t, ui::kBottomRight, ui::kCentre, kLayout.serveCentre,
                                          Vector2(kLayout.serveSize));
  TouchButton("SERVE", serve->transform(), "SERVE", input::kService, kLayout.serveSize, pal::AccentBlue);
  // The group is switched off, not the button in it; HudUI gets the group, so the button inside
  // stays active for when it is shown.
  serve->SetActive(false);
  hud->serviceBtns = serve;

  hud->hudButtons = ShotGroup("ShotButtons", t,
                              {{"TOP SPIN", input::kTopSpin}, {"SLICE", input::kSlice}, {"LOB", input::kLob}, {"DINK", input::kDink}}, 2);
  // Its single row is 180 high and stands in the same corner as the shot group, over that group's
  // lower part.
  hud->dinkBtns = ShotGroup("DinkButtons", t, {{"DINK", input::kDink}, {"LOB", input::kLob}}, 2);

  // Pause: two bars on a round button.
  engine::Button* pause = ui::TextButton("PauseButton", t, ui::kTopRight, ui::kTopRight, kLayout.pauseMargin,
                                         Vector2(kLayout.pauseSize), "", pal::ButtonFace, pal::TextLight);
  // The bars are 14 wide and centred at -14 and 14, so they span -21 to -7 and 7 to 21, with a gap
  // as wide as a bar. They ignore touches so that the button beneath gets them.
  for (float x : {-14.f, 14.f}) {
    engine::GameObject* bar = ui::Element("Bar", pause->transform(), ui::kCentre, ui::kCentre, {x, 0}, {14, 44});
    ui::Panel(bar, pal::TextLight, 3.f)->raycastTarget = false;
  }
  hud->pauseBtn = pause;

  // The pause panel over a dimmed screen.
  engine::GameObject* panel = engine::GameObject::Create("WarningPanel", t);
  engine::RectTransform::Of(panel)->Stretch();
  ui::Panel(panel, pal::Dim, 0.f);
  engine::GameObject* card = ui::Element("Card", panel->transform(), ui::kCentre, ui::kCentre, {0, 0}, kLayout.pausePanelSize);
  // The same dark card, light title and blue main button as the guide, score and result cards;
  // Quit takes a steel face, as the usual button face all but vanishes on the dark card.
  ui::Panel(card, pal::PanelDark, 36.f);
  engine::GameObject* title = ui::Element("Title", card->transform(), ui::kTop, ui::kTop, {0, -30}, {700, 120});
  ui::Label("Text", title->transform(), "PAUSED", 64.f, pal::TextLight);
  // Half a button plus 24: 150 + 24 = 174. Continue spans 24 to 324 right of the centre and Quit
  // mirrors it on the left, which leaves 48 units between them and 76 to the card's edges.
  const float bx = kLayout.panelButtonSize.x * 0.5f + 24.f;
  hud->continueBtn = ui::TextButton("ContinueButton", card->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {bx, 60},
                                    kLayout.panelButtonSize, "CONTINUE", pal::AccentBlue, pal::TextLight);
  hud->quitBtn = ui::TextButton("QuitButton", card->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {-bx, 60},
                                kLayout.panelButtonSize, "QUIT", pal::Steel, pal::TextLight);
  // Hidden only once its contents are in place; hiding the panel takes the card and both buttons
  // with it.
  panel->SetActive(false);
  hud->warningPanel = panel;
  return root;
}

}  // namespace

// Hands over the builder under the name the HUD is loaded by. BuildHud looks up no other template
// itself, so this needs no set order among the template registrations.
void RegisterHudTemplate() { engine::Resources::RegisterTemplate(templates::kHud, BuildHud); }

}  // namespace content

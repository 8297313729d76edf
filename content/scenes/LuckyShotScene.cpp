// The "LuckyShot" scene: the target practice. The ball machine stands behind the far baseline and
// feeds the player on the near half; the breakable target moves to and fro on the far half, in
// reach of a return before it lands. The "Env" backdrop is added on top by whoever loads it.
#include "content/Content.h"
#include "content/LuckyShot.h"
#include "content/Match.h"
#include "content/Rally.h"
#include "content/art/ArtKit.h"
#include "content/art/Palette.h"
#include "content/InputBindings.h"
#include "content/ui/ButtonShortcut.h"
#include "content/templates/Templates.h"
#include "content/ui/UiKit.h"
#include "engine/assets/Resources.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "match/ControlGuidePanel.h"
#include "modes/AIMachineController.h"
#include "modes/FinalPopup.h"
#include "modes/LuckyShot.h"
#include "modes/LuckyShotData.h"
#include "modes/LuckyTarget.h"
#include "rally/ColliderDetector.h"
#include "rally/ShotManager.h"
#include "rally/ShotZoneHighlighter.h"

namespace content {

namespace {

using engine::Vector2;
using engine::Vector3;
namespace pal = palette;
namespace ui = uikit;

// The machine behind the far baseline, a feeder on a tall stand: its own arc passes some 0.4 m
// over the top of the target wherever the player stands.
struct MachinePlacement {
  // The centre height is half of the 1.6 m body, so the box stands on the court at y = 0. Changing
  // bodySize.y means changing this as well.
  Vector3 body{0.f, 0.8f, 7.2f};
  Vector3 bodySize{0.6f, 1.6f, 0.6f};
  // Kept outside the solid body: the body's top is at 1.6 and its front face at 7.2 - 0.3 = 6.9,
  // while the mouth is at height 1.7 and z = 6.8. A ball starting here begins 0.1 m above and 0.1
  // m in front of the box.
  Vector3 mouth{0.f, 1.7f, 6.8f};
  float markerDiameter = 0.6f;
  float markerThickness = 0.01f;
  // Slightly more than half the thickness (0.005), so a disc centred on its own origin clears the
  // court by a millimetre and does not flicker against it.
  float markerLift = 0.006f;
};
constexpr MachinePlacement kMachine{};

// The target: a box standing on the court, moving between points a return reaches on the fly.
struct TargetPlacement {
  // The trigger box, the visible body and the breakable pieces all take their dimensions from this
  // one value, so they change together.
  Vector3 size{1.0f, 1.4f, 0.6f};
  float lineWidth = 0.06f;
  // With the target's break force of 5, each piece bursts off at 3 to 7 m/s.
  float pieceMass = 1.5f;
};
constexpr TargetPlacement kTarget{};
// Four corners of a rectangle 4 m wide and 1.2 m deep on the far half (positive z). The first one
// is also where BuildTarget places the target. The heights are 0 because the target's origin is at
// its base. With a depth of 0.6 the box covers z from 2.5 to 4.3.
const std::vector<Vector3> kWaypoints{{-2.f, 0.f, 4.f}, {2.f, 0.f, 4.f}, {2.f, 0.f, 2.8f}, {-2.f, 0.f, 2.8f}};

// The camera: behind and above the player, framing the target group; the fixed member keeps the
// target's stretch of court in the picture.
struct CameraPlacement {
  // Given to both the main camera and the virtual camera, together with restLookAt, so the two
  // start in the same pose.
  Vector3 rest{0.f, 5.f, -13.f};
  Vector3 restLookAt{0.f, 0.f, 2.f};
  Vector3 followOffset{0.f, 4.2f, -8.5f};
  Vector3 lookAtOffset{0.f, 0.f, 1.5f};
  float fieldOfView = 55.f;
  // A point in the middle of the court's width at z = 3.4, halfway between the two waypoint rows
  // at 2.8 and 4.0.
  Vector3 fixedMember{0.f, 0.5f, 3.4f};
  float fixedWeight = 0.5f;
  float fixedRadius = 1.5f;
  // The members' radii are generous (the player's is 5 m): framing all of them would put the
  // camera behind the stands.
  float framingShare = 0.55f;
};
constexpr CameraPlacement kCamera{};

constexpr int kHudSortingOrder = 5;
// Higher than the HUD's order, so the popup and its dimming layer are drawn over the counters.
constexpr int kPopupSortingOrder = 30;
const engine::Color kTargetFace = engine::Rgb(0xE4572E);
const engine::Color kTargetStripe = engine::Rgb(0xFFFFFF);
const engine::Color kMachineBody = engine::Rgb(0x2B2F36);
const engine::Color kMarker = engine::Rgb(0xF2D21B);
const engine::Color kTick = engine::Rgb(0x3CB371);
const engine::Color kTickSlot = engine::Rgb(0xFFFFFF, 0.18f);

// ---- Templates ----

engine::GameObject* BuildBreakableTarget() {
  engine::GameObject* root = engine::GameObject::Create("BreakableTarget");
  // Half the size on each axis, here 0.5 by 0.7 by 0.3, so two pieces along each axis, eight in
  // all, fill exactly the volume of the whole target.
  const Vector3 piece = kTarget.size * 0.5f;
  auto face = art::Solid(kTargetFace, "LuckyTargetFace");
  auto stripe = art::Solid(kTargetStripe, "LuckyTargetStripe");
  int i = 0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      for (int z = 0; z < 2; ++z) {
        // Pieces are centred on the root in x and z but stacked upwards from it in y. With the
        // current size, x gives -0.25 and 0.25, y gives 0.35 and 1.05, and z gives -0.15 and 0.15.
        // The root is thus the middle of the base, the same origin the intact target uses, and the
        // pieces line up with it when both share a position.
        const Vector3 at((x - 0.5f) * piece.x, (y + 0.5f) * piece.y, (z - 0.5f) * piece.z);
        // The remainder of i by 3 picks the colour: pieces 0, 3 and 6 are white and the other five
        // are orange.
        engine::GameObject* go =
            art::MeshObject("Piece" + std::to_string(i), root->transform(), engine::Mesh::Box(piece), {(i % 3) ? face : stripe});
        go->transform()->set_localPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = piece;
        // Each piece has its own collider and rigidbody, so the pieces can fly apart
        // independently.
        go->AddComponent<engine::Rigidbody>()->mass = kTarget.pieceMass;
        ++i;
      }
  return root;
}

// ---- Scene parts ----

LuckyTarget* BuildTarget() {
  engine::GameObject* go = engine::GameObject::Create("LuckyTarget");
  go->set_layer(layers::Zone);
  // The first waypoint is the starting point, so kWaypoints must not be empty.
  go->transform()->set_position(kWaypoints[0]);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size = kTarget.size;
  // The object's origin is on the court, so the box is raised by half its height, 0.7, to cover
  // the visible body. The body below gets the same offset.
  box->center = Vector3(0.f, kTarget.size.y * 0.5f, 0.f);
  // A trigger reports the overlap without acting as a solid obstacle, so the ball is not bounced
  // off by the intact target.
  box->isTrigger = true;
  auto* detector = go->AddComponent<ColliderDetector>();
  detector->tagsToDetect = {"Ball"};
  // The look: an orange block with a white band, standing on the court.
  engine::GameObject* body = art::MeshObject("Body", go->transform(), engine::Mesh::Box(kTarget.size),
                                             {art::Solid(kTargetFace, "LuckyTargetFace")});
  body->transform()->set_localPosition({0.f, kTarget.size.y * 0.5f, 0.f});
  // The band is 2 % larger than the body in width and depth. It stands out by 0.01 m at the sides,
  // which keeps its faces off the body's faces, where they would otherwise flicker.
  engine::GameObject* band = art::MeshObject("Band", go->transform(),
                                             engine::Mesh::Box({kTarget.size.x * 1.02f, 0.22f, kTarget.size.z * 1.02f}),
                                             {art::Solid(kTargetStripe, "LuckyTargetStripe")});
  // Puts the band's centre at 0.62 * 1.4 = 0.868, a little above the middle; at 0.22 high it runs
  // from about 0.76 to 0.98.
  band->transform()->set_localPosition({0.f, kTarget.size.y * 0.62f, 0.f});
  engine::GameObject* lineObject = engine::GameObject::Create("MoveLine", go->transform());
  auto* line = lineObject->AddComponent<engine::LineRenderer>();

  auto* target = go->AddComponent<LuckyTarget>();
  // The detector on this same object is stored here, and BuildLuckyShot hands it to the round as
  // well, so both work from one source of hits.
  target->colliderDetect = detector;
  target->waypoints = kWaypoints;
  // Registered in RegisterLuckyShotScene, which therefore has to run before the scene is built.
  target->breakablePrefab = engine::Resources::Load<engine::Template>(kBreakableTargetTemplate);
  target->moveLineRenderer = line;
  target->liveLineWidth = kTarget.lineWidth;
  return target;
}

AIMachineController* BuildMachine() {
  // The root stays at the origin and carries the controller. The body, mouth and marker are
  // separate children, so moving the marker does not move the machine.
  engine::GameObject* root = engine::GameObject::Create("BallMachine");
  auto* machine = root->AddComponent<AIMachineController>();
  engine::GameObject* body = art::MeshObject("Body", root->transform(), engine::Mesh::Box(kMachine.bodySize),
                                             {art::Solid(kMachineBody, "BallMachineBody")});
  // Children are placed by world position, so the numbers in kMachine are court coordinates
  // whatever the parent is.
  body->transform()->set_position(kMachine.body);
  auto* solid = body->AddComponent<engine::BoxCollider>();
  solid->size = kMachine.bodySize;
  body->set_layer(layers::Wall);
  engine::GameObject* barrel = art::MeshObject("Barrel", body->transform(), engine::Mesh::Cylinder(0.12f, 0.5f),
                                               {art::Solid(pal::Steel, "BallMachineBarrel")});
  // Set 0.2 m behind the mouth, inside the line of the body, so that the barrel joins the two.
  barrel->transform()->set_position(kMachine.mouth + Vector3(0.f, 0.f, 0.2f));
  // The cylinder's axis is upright by default, as the flat marker disc shows; a quarter turn about
  // x lays it along z, towards the player.
  barrel->transform()->set_rotation(engine::math::Euler(90.f, 0.f, 0.f));
  engine::GameObject* mouth = engine::GameObject::Create("Mouth", root->transform());
  mouth->transform()->set_position(kMachine.mouth);

  // The aim point is an empty parent with the disc below it. Code that places this transform on
  // the court need not know about the disc's small lift, since that is a local offset of the
  // child.
  engine::GameObject* marker = engine::GameObject::Create("AimPoint", root->transform());
  engine::GameObject* disc = art::MeshObject(
      "Disc", marker->transform(), engine::Mesh::Cylinder(kMachine.markerDiameter * 0.5f, kMachine.markerThickness),
      {art::Solid(kMarker, "BallMachineMarker", engine::ShaderKind::Unlit)});
  disc->transform()->set_localPosition({0.f, kMachine.markerLift, 0.f});
  // Hidden at first; the controller holds the marker's transform and can still reach it.
  marker->SetActive(false);

  machine->machineTransform = body->transform();
  machine->aimPointTransform = marker->transform();
  machine->ballStartPosition = mouth->transform();
  return machine;
}

engine::TargetGroup* BuildCameras(LuckyShot& round) {
  // Besides returning the target group, this sets round.UICamera, so the round must exist before
  // the cameras are built.
  engine::GameObject* rig = engine::GameObject::Create("Cameras");
  engine::GameObject* main = engine::GameObject::Create("Main Camera", rig->transform());
  main->set_tag(engine::Camera::kMainCameraTag);
  auto* cam = main->AddComponent<engine::Camera>();
  cam->fieldOfView = kCamera.fieldOfView;
  main->AddComponent<engine::CameraBrain>();
  main->transform()->set_position(kCamera.rest);
  main->transform()->LookAt(kCamera.restLookAt);
  round.UICamera = cam;

  engine::GameObject* groupObject = engine::GameObject::Create("TargetGroup", rig->transform());
  auto* group = groupObject->AddComponent<engine::TargetGroup>();
  // The name comes from the LuckyShot class itself, so code that looks this member up by name
  // keeps working if the constant changes.
  engine::GameObject* fixed = engine::GameObject::Create(LuckyShot::kFixedMemberName, rig->transform());
  fixed->transform()->set_position(kCamera.fixedMember);
  // The fixed point is the one member added here. It gives the group something to frame before any
  // other member joins.
  group->AddMember(fixed->transform(), kCamera.fixedWeight, kCamera.fixedRadius);

  engine::GameObject* follow = engine::GameObject::Create("GroupCamera", rig->transform());
  auto* v = follow->AddComponent<engine::VirtualCamera>();
  // The camera follows and looks at the group rather than the player, so its position and its aim
  // both depend on the current members, their weights and their radii.
  v->Follow = groupObject->transform();
  v->LookAt = groupObject->transform();
  v->fieldOfView = kCamera.fieldOfView;
  v->followOffset = kCamera.followOffset;
  v->lookAtOffset = kCamera.lookAtOffset;
  v->groupFramingShare = kCamera.framingShare;
  v->positionDamping = 0.6f;
  v->aimDamping = 0.3f;
  follow->AddComponent<engine::ImpulseListener>();
  // Same position, direction and field of view as the main camera above, so there is no visible
  // jump when the brain starts to drive the main camera from this one.
  follow->transform()->set_position(kCamera.rest);
  follow->transform()->LookAt(kCamera.restLookAt);
  return group;
}

// The round's own HUD: balls left top-left, points at the top with three tick slots, and the
// countdown in the middle.
void BuildRoundHud(LuckyShot& round) {
  // Builds the widgets and leaves pointers to the changing ones in the round: the two counters,
  // the ticks and the countdown text.
  engine::GameObject* root = ui::CanvasRoot("LuckyShotHud", kHudSortingOrder);
  engine::Transform* t = root->transform();

  engine::GameObject* balls = ui::Element("Balls", t, ui::kTopLeft, ui::kTopLeft, {40, -40}, {300, 150});
  ui::Panel(balls, pal::PanelDark, 24.f);
  engine::GameObject* ballsCaption = ui::Element("Caption", balls->transform(), ui::kTop, ui::kTop, {0, -12}, {280, 44});
  ui::Label("Text", ballsCaption->transform(), "BALLS", 36.f, pal::Accent);
  engine::GameObject* ballsValue = ui::Element("Value", balls->transform(), ui::kBottomLeft, ui::kBottomLeft, {0, 8}, {300, 90});
  // The first number is read from the round's own maxBalls, so the display matches the limit
  // before a ball has been served.
  round.ballCountUI = ui::Label("Text", ballsValue->transform(), std::to_string(round.maxBalls), 76.f, pal::TextLight);

  // Top middle: the HUD's pause button has the top-right corner.
  engine::GameObject* points = ui::Element("Points", t, ui::kTop, ui::kTop, {0, -40}, {420, 150});
  ui::Panel(points, pal::PanelDark, 24.f);
  engine::GameObject* pointsValue = ui::Element("Value", points->transform(), ui::kTop, ui::kTop, {0, -6}, {400, 80});
  round.pointCountUI = ui::Label("Text", pointsValue->transform(), "0 pts", 60.f, pal::TextLight);
  for (int i = 0; i < LuckyShot::kHitsToWin; ++i) {
    // Centres the row for three slots: i = 0, 1, 2 gives -80, 0 and 80. With slots 56 wide, 24
    // units stay free between neighbours. The 1.f is the middle index, so it has to follow any
    // change of kHitsToWin.
    const float x = (static_cast<float>(i) - 1.f) * 80.f;
    engine::GameObject* slot = ui::Element("Slot" + std::to_string(i), points->transform(), {0.5f, 0.f}, ui::kCentre,
                                           {x, 38}, {56, 56});
    // A corner radius of half the 56-unit side turns the square panel into a circle. The tick (28
    // of 56) and its core (11 of 22) use the same rule.
    ui::Panel(slot, kTickSlot, 28.f);
    engine::GameObject* tick = ui::Element("Tick", slot->transform(), ui::kCentre, ui::kCentre, {0, 0}, {56, 56});
    ui::Panel(tick, kTick, 28.f);
    // A lit lamp: the green slot with a bright core.
    engine::GameObject* core = ui::Element("Core", tick->transform(), ui::kCentre, ui::kCentre, {0, 0}, {22, 22});
    ui::Panel(core, pal::TextLight, 11.f)->raycastTarget = false;
    // The dim slot stays visible while its tick is hidden, so the player sees how many hits are
    // still needed.
    tick->SetActive(false);
    // Added from left to right, so index 0 is the leftmost lamp.
    round.tickImgs.emplace_back(tick);
  }

  engine::GameObject* countdown = ui::Element("Countdown", t, ui::kCentre, ui::kCentre, {0, 60}, {900, 360});
  round.countDownUI = ui::Label("Text", countdown->transform(), "", 280.f, pal::Accent);
  // The round shows and hides the text's own object.
  round.countDownUI->gameObject()->SetActive(false);
}

FinalPopup* BuildPopup() {
  engine::GameObject* root = ui::CanvasRoot("FinalPopupCanvas", kPopupSortingOrder);
  // The panel below the canvas is what gets hidden, and the FinalPopup component is on that panel.
  // The canvas itself stays active, so activating the component's own object is enough to show the
  // popup.
  engine::GameObject* panel = engine::GameObject::Create("FinalPopup", root->transform());
  engine::RectTransform::Of(panel)->Stretch();
  ui::Panel(panel, pal::Dim, 0.f);
  auto* popup = panel->AddComponent<FinalPopup>();
  engine::GameObject* card = ui::Element("Card", panel->transform(), ui::kCentre, ui::kCentre, {0, 0}, {1220, 640});
  ui::Panel(card, pal::PanelDark, 36.f);
  engine::GameObject* status = ui::Element("Status", card->transform(), ui::kTop, ui::kTop, {0, -50}, {1000, 140});
  // The status and both descriptions start blank; their text is written through these pointers
  // once a result is known.
  popup->statusTxt = ui::Label("Text", status->transform(), "", 104.f, pal::Accent);
  engine::GameObject* d1 = ui::Element("Description1", card->transform(), ui::kTop, ui::kTop, {0, -210}, {1000, 80});
  popup->description_1 = ui::Label("Text", d1->transform(), "", 52.f, pal::TextLight);
  engine::GameObject* d2 = ui::Element("Description2", card->transform(), ui::kTop, ui::kTop, {0, -290}, {1000, 60});
  popup->description_2 = ui::Label("Text", d2->transform(), "", 40.f, pal::TextLight);
  const Vector2 size{360, 110};
  // The three buttons are 360 wide with centres 385 apart, which leaves gaps of 25. The row spans
  // -565 to 565, inside the 1220-wide card with 45 to spare on each side.
  popup->restartBtn = ui::TextButton("RestartButton", card->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 60}, size,
                                     "RESTART (SPACE)", pal::AccentBlue, pal::TextLight, 36.f);
  popup->moreGames = ui::TextButton("MoreGamesButton", card->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {385, 60}, size,
                                    "MORE GAMES", pal::ButtonFace, pal::TextLight, 40.f);
  popup->menuBtn = ui::TextButton("MenuButton", card->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {-385, 60}, size, "MENU",
                                  pal::WallBase, pal::TextLight);
  // The serve button answers the popup: Space or the gamepad's Start plays again.
  popup->restartBtn->gameObject()->AddComponent<ButtonShortcut>(input::kService);
  popup->passMessages = {{"You hit three targets!"}, {"Sharp shooting!"}, {"Right on target!"}};
  popup->failMessages = {{"Keep practising!"}, {"So close, go again!"}, {"The target got away this time."}};
  panel->SetActive(false);
  return popup;
}

void BuildLuckyShot() {
  BuildCourtColliders();
  ShotManager* shots = BuildShotManager();

  // The round is made before the target, cameras and HUD because BuildCameras and BuildRoundHud
  // write into it.
  auto* round = engine::GameObject::Create("LuckyShot")->AddComponent<LuckyShot>();
  round->shotManager = shots;
  round->ballPrefab = engine::Resources::Load<engine::Template>(kBallTemplate);
  // This template is registered by RegisterGamePlayScene, so that function must have run too, even
  // if no match is ever played.
  round->playerPrefab = engine::Resources::Load<engine::Template>(kMatchPlayerTemplate);
  round->ballParent = engine::GameObject::Create("Balls")->transform();
  round->luckyShotData = engine::Resources::Load<LuckyShotData>(kLuckyShotData);
  // The player's own half, which the machine aims into.
  round->targetArea = BuildOpponentTargetArea();
  round->machineController = BuildMachine();
  LuckyTarget* target = BuildTarget();
  // The round listens to the very detector the target uses, not to a second one, so one ball
  // contact is seen by both.
  round->colliderDetect = target->colliderDetect;
  round->targetGroup = BuildCameras(*round);
  BuildRoundHud(*round);

  engine::GameObject* guide = engine::Instantiate(engine::Resources::Load<engine::Template>(templates::kControlGuide));
  // Guards against a guide that could not be made or has no panel; the round then simply keeps its
  // defaults for both fields.
  if (auto* panel = guide ? guide->GetComponentInChildren<ControlGuidePanel>(true) : nullptr) {
    round->controlGuidePanel = panel;
    round->continueBtn = panel->continueButton;
    // Without a mouse: the serve button closes the guide too.
    if (engine::Button* next = panel->continueButton.get()) {
      next->gameObject()->AddComponent<ButtonShortcut>(input::kService);
      if (auto* caption = next->gameObject()->GetComponentInChildren<engine::Text>(true)) {
        // The longer caption names the key, and the font size is set with it so that the text
        // suits the button. This changes the guide's instance in this scene, not the shared
        // template.
        caption->set_text("CONTINUE (SPACE)");
        caption->fontSize = 34.f;
      }
    }
  }
  // Hidden after the lookups and the wiring above, so the round can show a guide that is ready for
  // use.
  if (guide) guide->SetActive(false);
  round->finalPopup = BuildPopup();
}

}  // namespace

void RegisterLuckyShotScene() {
  // The target's template is registered together with the scene because BuildTarget loads it by
  // this key while the scene is being built.
  engine::Resources::RegisterTemplate(kBreakableTargetTemplate, BuildBreakableTarget);
  engine::SceneManager::Register(kLuckyShotScene, BuildLuckyShot);
}

}  // namespace content

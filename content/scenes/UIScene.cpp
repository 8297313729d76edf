// The "UIScene" menu: the menu cameras over the stadium, the character models, the panel canvas
// with its top bar, the leaderboard's place and the navigation manager. The manager adds the
// "Env" backdrop at its first frame.
#include <fmt/format.h>

#include "content/Content.h"
#include "content/Match.h"
#include "content/Menu.h"
#include "content/Players.h"
#include "content/art/Palette.h"
#include "content/menu/LeaderBoardPanel.h"
#include "content/art/PlayerPanelIcons.h"
#include "content/templates/Templates.h"
#include "content/ui/UiKit.h"
#include "data/CoinText.h"
#include "data/CurrencyManager.h"
#include "data/DiamondText.h"
#include "data/GameDataAccessor.h"
#include "engine/render/IdleFrameRate.h"
#include "engine/assets/Resources.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/InputField.h"
#include "frontend/AvatarSelector.h"
#include "frontend/GlobalUIManager.h"
#include "frontend/TopBar.h"
#include "match/CameraManager.h"
#include "match/MatchLinks.h"
#include "services/FirebaseLeaderBoardManager.h"
#include "data/RuntimeVariables.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace pal = palette;
namespace ui = uikit;
// Resource name of the character list. It is loaded directly whenever RuntimeVariables does not
// hold the list yet, both for the menu models and for the quick match.
constexpr const char* kCharacterList = "MeshWithAvatar";

// The two menu views: the stadium behind the menu, and the character on show.
struct MenuShot {
  // Serves both as the camera object's name and as its key in CameraManager's list, so it has to
  // be one of GlobalUIManager's camera names.
  const char* name;
  Vector3 position;
  Vector3 lookAt;
  float fieldOfView;
};
// The first entry also gives the real camera its starting position, aim and field of view, so the
// stadium view has to stay first. The second one aims at x 0, z -5.5, which is where
// kCharacterSpot puts the model; move the two together.
constexpr MenuShot kMenuShots[] = {
    {GlobalUIManager::kMenuCamera, {0.f, 2.6f, -13.5f}, {0.f, 1.2f, 0.f}, 46.f},
    {GlobalUIManager::kCharacterCamera, {0.f, 1.35f, -8.6f}, {0.f, 1.f, -5.5f}, 34.f},
};
// Where the menu's character stands, facing the cameras.
constexpr Vector3 kCharacterSpot{0.f, 0.f, -5.5f};
// Both cameras stand at a smaller z than the model (-13.5 and -8.6 against -5.5), hence the half
// turn.
constexpr float kCharacterYaw = 180.f;

// Makes one real camera with a CameraBrain, and one virtual camera per entry of kMenuShots. The
// returned manager is what GlobalUIManager later uses to reach the shots by name.
CameraManager* BuildMenuCameras() {
  GameObject* rig = GameObject::Create("MenuCameras");
  GameObject* main = GameObject::Create("Main Camera", rig->transform());
  main->set_tag(engine::Camera::kMainCameraTag);
  auto* cam = main->AddComponent<engine::Camera>();
  cam->fieldOfView = kMenuShots[0].fieldOfView;
  // The character cards' models stand at the origin, each for its own card's camera only.
  cam->cullingMask = ~layers::CharacterPreviewMask;
  main->AddComponent<engine::CameraBrain>();
  // All virtual cameras start inactive, so the real camera is placed on the first shot by hand and
  // has a sensible view before any of them is switched on.
  main->transform()->set_position(kMenuShots[0].position);
  main->transform()->LookAt(kMenuShots[0].lookAt);

  GameObject* managerObject = GameObject::Create("CameraManager", rig->transform());
  // Kept inactive until the loop below has filled its camera list, so that the manager wakes with
  // both shots in place.
  managerObject->SetActive(false);
  auto* manager = managerObject->AddComponent<CameraManager>();
  for (const MenuShot& s : kMenuShots) {
    GameObject* go = GameObject::Create(s.name, rig->transform());
    auto* v = go->AddComponent<engine::VirtualCamera>();
    // Both shots start with the same idle priority, so neither is preferred at the outset.
    v->Priority = CameraManager::kIdlePriority;
    v->fieldOfView = s.fieldOfView;
    go->transform()->set_position(s.position);
    go->transform()->LookAt(s.lookAt);
    go->SetActive(false);
    manager->cameras.push_back({s.name, v});
  }
  managerObject->SetActive(true);
  return manager;
}

// One model per character, all standing on the same spot; only the saved one shows at first.
std::vector<engine::Ref<GameObject>> BuildCharacterModels() {
  std::vector<engine::Ref<GameObject>> out;
  GameObject* root = GameObject::Create("MenuCharacters");
  RuntimeVariables* vars = RuntimeVariables::Instance();
  // Prefers the list the run-time state already holds and otherwise loads it. If neither gives
  // one, count is 0 and the menu simply has no models.
  const auto list = vars && vars->meshWithAvatar ? vars->meshWithAvatar : engine::Resources::Load<MeshWithAvatar>(kCharacterList);
  const int count = list ? static_cast<int>(list->playerAvatarAndMeshList.size()) : 0;
  for (int i = 0; i < count; ++i) {
    auto body = engine::Resources::Load<engine::Template>(kCharacterBodyPrefix + std::to_string(i));
    GameObject* model = body ? engine::Instantiate(*body, root->transform()) : nullptr;
    if (!model) continue;
    model->transform()->set_localPosition(kCharacterSpot);
    model->transform()->set_localRotation(engine::math::Euler(0.f, kCharacterYaw, 0.f));
    model->SetActive(i == 0);
    out.push_back(model);
  }
  return out;
}

// A round chip with an amount and a "+" button (coins, diamonds).
engine::Button* CurrencyChip(const std::string& name, engine::Transform* bar, float x, const char* icon) {
  // The chip is pinned to the bar's right edge, so x is negative and measures how far its own
  // right edge lies to the left of it.
  GameObject* chip = ui::Element(name, bar, ui::kRight, ui::kRight, {x, 0}, {260, 84});
  ui::Panel(chip, pal::ButtonFace, 42.f);
  GameObject* picture = ui::Element("Icon", chip->transform(), ui::kLeft, ui::kLeft, {10, 0}, {64, 64});
  auto* image = picture->AddComponent<engine::Image>();
  image->sprite = engine::Resources::Load<engine::Sprite>(icon);
  image->raycastTarget = false;
  // The name decides which label component is attached: exactly "Coins" gives a CoinText, and
  // every other name gives a DiamondText.
  const bool coins = name == "Coins";
  GameObject* value = ui::Element(coins ? "CoinText" : "DiamondText", chip->transform(), ui::kLeft, ui::kLeft, {86, 0},
                                  {100, 70});
  engine::Text* label = ui::Label("Text", value->transform(), "0", 44.f, pal::TextLight, engine::TextAnchor::MiddleLeft);
  // The amount follows the scene's CurrencyManager.
  if (coins)
    value->AddComponent<CoinText>()->coinsText = label;
  else
    value->AddComponent<DiamondText>()->diamondsText = label;
  // Only the "+" button is handed back. No action is attached here; the top bar keeps it as
  // addCoin or addDiamond.
  return ui::TextButton("Add", chip->transform(), ui::kRight, ui::kRight, {-8, 0}, {68, 68}, "+", pal::Accent,
                        pal::TextDark, 54.f);
}

// Builds the bar from left to right and fills in TopBar's references on the way. The leader board
// button is returned through leaderButton because it belongs to GlobalUIManager and not to TopBar.
TopBar* BuildTopBar(engine::Transform* canvas, engine::Button*& leaderButton) {
  GameObject* bar = GameObject::Create("TopBar", canvas);
  engine::RectTransform* r = engine::RectTransform::Of(bar);
  // Anchored to both top corners with the pivot on the top edge, so a width delta of 0 means the
  // full canvas width and the bar hangs 130 units down from the top.
  r->anchorMin = {0.f, 1.f};
  r->anchorMax = {1.f, 1.f};
  r->pivot = {0.5f, 1.f};
  r->set_anchoredPosition({0, 0});
  r->set_sizeDelta({0, 130});
  ui::Panel(bar, pal::PanelDark, 0.f);
  auto* top = bar->AddComponent<TopBar>();

  GameObject* backGroup = ui::Element("WithBackBtn", bar->transform(), ui::kLeft, ui::kLeft, {30, 0}, {260, 96});
  top->withBackBtn = backGroup;
  top->backBtn = ui::TextButton("BackButton", backGroup->transform(), ui::kLeft, ui::kLeft, {0, 0}, {240, 92}, "< BACK",
                                pal::AccentBlue, pal::TextLight, 46.f);
  // The back button and the profile block share the same place at the left, 30 units in. The back
  // group starts hidden so that the two do not overlap.
  backGroup->SetActive(false);

  GameObject* profile = ui::Element("ProfileData", bar->transform(), ui::kLeft, ui::kLeft, {30, 0}, {500, 104});
  auto* selector = profile->AddComponent<AvatarSelector>();
  selector->avatars = engine::Resources::Load<LevelRenderers>(templates::kAvatarSprites);
  GameObject* avatar = ui::Element("Avatar", profile->transform(), ui::kLeft, ui::kLeft, {0, 0}, {104, 104});
  auto* avatarImage = ui::Panel(avatar, pal::TextLight, 52.f);
  // Shows the last selected character's portrait from the start. If the sprites could not be
  // loaded, the plain rounded panel stays.
  if (selector->avatars) avatarImage->sprite = selector->avatars->At(MatchLinks::LastCharacterSelected());
  selector->avatarImage = avatarImage;
  GameObject* nameBox = ui::Element("PlayerName", profile->transform(), ui::kLeft, ui::kLeft, {124, 0}, {360, 80});
  ui::Panel(nameBox, pal::ButtonFace, 20.f);
  auto* field = nameBox->AddComponent<engine::InputField>();
  // The input field is used only to display the name, so typing is turned off. Its text starts
  // empty.
  field->readOnly = true;
  field->textComponent = ui::Label("Text", nameBox->transform(), "", 44.f, pal::TextLight, engine::TextAnchor::MiddleLeft);
  engine::RectTransform::Of(field->textComponent->gameObject())->Stretch(24, 0, 16, 0);
  selector->playerName = field;
  top->profileData = profile;

  // The offsets leave gaps of 20 units. Measured from the right edge, the profile button covers 30
  // to 210, the leader button 230 to 314, the diamonds 334 to 594 and the coins 614 to 874.
  // Widening one means shifting those to its left.
  top->addCoin = CurrencyChip("Coins", bar->transform(), -614, art::kCoinIcon);
  top->addDiamond = CurrencyChip("Diamonds", bar->transform(), -334, art::kGemIcon);
  top->profileBtn = ui::TextButton("ProfileButton", bar->transform(), ui::kRight, ui::kRight, {-30, 0}, {180, 84},
                                   "PROFILE", pal::AccentBlue, pal::TextLight, 36.f);
  leaderButton = ui::TextButton("LeaderButton", bar->transform(), ui::kRight, ui::kRight, {-230, 0}, {84, 84}, "#",
                                pal::Accent, pal::TextDark, 50.f);
  return top;
}

// Builds the parts first and the GlobalUIManager last, because the manager is given references to
// the cameras, models, panel parent, top bar and leader board.
void BuildUIScene() {
  CameraManager* cameras = BuildMenuCameras();
  std::vector<engine::Ref<GameObject>> models = BuildCharacterModels();

  // Before the canvas: the coin and diamond labels look it up when they wake.
  GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
  GameObject* canvas = ui::CanvasRoot("MenuCanvas", 0);
  // An empty, stretched parent for the menu panels, created as the canvas's first child, ahead of
  // the top bar and the leader board.
  GameObject* panels = GameObject::Create("Panels", canvas->transform());
  engine::RectTransform::Of(panels)->Stretch();
  engine::Button* leaderButton = nullptr;
  TopBar* topBar = BuildTopBar(canvas->transform(), leaderButton);
  // The store opens its database at its first frame, so the board can fill whenever it opens.
  GameObject::Create("FirebaseLeaderBoardManager")->AddComponent<FirebaseLeaderBoardManager>();
  GameObject* leaderBoard = BuildLeaderBoardPanel(canvas->transform());

  // This object is active from the start, so the references below are set after the component has
  // been added. They all have to be in place before its first frame.
  GameObject* managerObject = GameObject::Create("GlobalUIManager");
  auto* manager = managerObject->AddComponent<GlobalUIManager>();
  manager->cameraManager = cameras;
  manager->allUiParent = panels->transform();
  manager->topBar = topBar;
  manager->leaderButton = leaderButton;
  manager->firebaseLeaderBoardUIManager = leaderBoard;
  manager->characters = std::move(models);
  // A menu left alone needs no more than 30 frames a second.
  GameObject::Create("IdleFrameRate")->AddComponent<engine::IdleFrameRate>();
}

}  // namespace

// Readies the run-time state for a match against a drawn opponent. The reset comes first so that
// it cannot wipe the choices made after it. Without a RuntimeVariables instance nothing happens.
void PrepareQuickMatch() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (!vars) return;
  vars->ResetGameStatus();
  // The guide is shown again at the first point.
  vars->isUIShown = false;
  // Right after start-up the run-time state may not have read the character list yet.
  const auto list = vars->meshWithAvatar ? vars->meshWithAvatar : engine::Resources::Load<MeshWithAvatar>(kCharacterList);
  const int characters = list ? static_cast<int>(list->playerAvatarAndMeshList.size()) : 0;
  const int own = MatchLinks::LastCharacterSelected();
  // With one character or none there is no other to pick, so aiSelectedNum keeps the value it has
  // after the reset.
  if (characters > 1) {
    // Draws from one number fewer than there are characters, then steps over the player's own,
    // which needs no redraw. With 4 characters and own = 1, the draws 0, 1 and 2 become 0, 2 and
    // 3.
    const int draw = engine::Random::Range(0, characters - 1);
    vars->aiSelectedNum = draw >= own ? draw + 1 : draw;
  }
  // A name is drawn only when the list has at least one entry.
  if (!vars->randomNames.empty()) vars->GetRandomName();
}

// Hands the scene manager the builder function; the objects are made when the scene is built, not
// here. The panel templates are registered along with it.
void RegisterUIScene() {
  engine::SceneManager::Register(kUIScene, BuildUIScene);
  RegisterMenuPanelTemplates();
}

}  // namespace content

// The menu's own panels: the main menu, the mode selection, the level list with its button
// template and preview pictures, and the versus window.
#include <string>

#include "content/Menu.h"
#include "content/art/LevelPreviews.h"
#include "content/art/MenuIcons.h"
#include "content/art/Palette.h"
#include "content/templates/Templates.h"
#include "content/ui/UiKit.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "frontend/ButtonPressEffect.h"
#include "frontend/GearItem.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenu.h"
#include "frontend/ModeSelection.h"
#include "frontend/VsWindowPanel.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;
namespace pal = palette;
namespace ui = uikit;

// Builds the object trees of four menu panels and of the level button, and registers a builder for
// each. A panel builder makes its root, adds the front-end component that runs the panel, and
// stores the buttons, images and texts it creates in that component's fields; no click handler is
// attached here. The level selection also loads the preview list and the button template by the
// two names below, so both have to be registered by the time it is built. Small helpers give the
// buttons, cards and headings a common look.
constexpr const char* kLevelButtonTemplate = "UI/LevelBtn";
constexpr const char* kLevelPreviews = "LevelPreviews";
// One stadium per level asset.
constexpr int kLevelCount = 5;
// Below the top bar.
constexpr float kTopBarHeight = 130.f;

// The root is made without a parent and leaves the top 130 units free. The versus window does not
// use this helper, as it covers the whole screen area.
GameObject* PanelRoot(const std::string& name) {
  GameObject* root = GameObject::Create(name);
  engine::RectTransform::Of(root)->Stretch(0, 0, 0, kTopBarHeight);
  return root;
}

// A negative y moves the heading down from the panel's top. With the default -30 and a height of
// 120 it ends 150 below the top, which is why the level list starts at 180.
engine::Text* Heading(engine::Transform* parent, const std::string& text, float y = -30.f) {
  GameObject* go = ui::Element("Title", parent, ui::kTop, ui::kTop, {0, y}, {1300, 120});
  return ui::Label("Text", go->transform(), text, 92.f, pal::TextLight);
}

// A button whose look swaps while pressed: child 0 its shadow, child 1 its resting face, child 2
// its pressed face, and the caption on top.
engine::Button* PressButton(const std::string& name, engine::Transform* parent, const Vector2& anchor, const Vector2& pos,
                            const Vector2& size, const std::string& caption, const engine::Color& face, float font) {
  // One point serves as both anchor and pivot, so pos is measured from that edge: PLAY, on the
  // right with x = -110, ends 110 units short of the panel's right edge.
  GameObject* go = ui::Element(name, parent, anchor, anchor, pos, size);
  // The root's panel is fully transparent but still takes the taps, since the shadow and both
  // faces have raycastTarget off.
  ui::Panel(go, engine::Color(0, 0, 0, 0), 0.f);
  auto* button = go->AddComponent<engine::Button>();
  // A white tint leaves the colours as they are; the press is shown by swapping the faces instead.
  button->pressedColor = engine::colors::White;
  // The children must be created in this order, because their index decides their role and later
  // ones are drawn over earlier ones.
  GameObject* shadow = GameObject::Create("Shadow", go->transform());
  engine::RectTransform::Of(shadow)->Stretch(-4, -10, 4, 2);
  // The corners follow the shorter side, so a button of any shape keeps the same roundness: for
  // PLAY, 460 x 170, the shadow gets 170 * 0.24 = 40.8 and the faces 170 * 0.22 = 37.4.
  ui::Panel(shadow, engine::Color(0, 0, 0, 0.35f), std::min(size.x, size.y) * 0.24f)->raycastTarget = false;
  GameObject* rest = GameObject::Create("Face", go->transform());
  engine::RectTransform::Of(rest)->Stretch();
  ui::Panel(rest, face, std::min(size.x, size.y) * 0.22f)->raycastTarget = false;
  GameObject* pressed = GameObject::Create("PressedFace", go->transform());
  // The pressed face is 4 units smaller on each side and a quarter of the way to black, so the
  // button seems to sink. It starts hidden, with the resting face showing.
  engine::RectTransform::Of(pressed)->Stretch(4, 4, 4, 4);
  ui::Panel(pressed, glm::mix(face, engine::Rgb(0x000000), 0.25f), std::min(size.x, size.y) * 0.22f)->raycastTarget = false;
  pressed->SetActive(false);
  // The caption is drawn over both faces.
  ui::Label("Text", go->transform(), caption, font, pal::TextDark);
  go->AddComponent<ButtonPressEffect>();
  return button;
}

// A bottom-row button: an icon over a heading.
engine::Button* RowButton(const std::string& name, engine::Transform* parent, float x, const std::string& icon,
                          const std::string& heading) {
  // x is the offset of the button's middle from the middle of the parent's bottom edge.
  GameObject* go = ui::Element(name, parent, {0.5f, 0.f}, {0.5f, 0.f}, {x, 30}, {220, 160});
  ui::Panel(go, pal::ButtonFace, 28.f);
  auto* button = go->AddComponent<engine::Button>();
  auto* item = go->AddComponent<GearItem>();
  GameObject* iconGo = ui::Element("Icon", go->transform(), ui::kTop, ui::kTop, {0, -16}, {84, 84});
  auto* image = iconGo->AddComponent<engine::Image>();
  image->sprite = art::MenuIcon(icon);
  image->color = pal::Accent;
  // Image and frame overlap, so the icon leaves the taps to the button's own panel.
  image->raycastTarget = false;
  item->iconImg = image;
  GameObject* label = ui::Element("Heading", go->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 10}, {210, 50});
  item->headingText = ui::Label("Text", label->transform(), heading, 34.f, pal::TextLight);
  go->AddComponent<ButtonPressEffect>();
  return button;
}

GameObject* BuildMainMenu() {
  GameObject* root = PanelRoot("MainMenu");
  auto* menu = root->AddComponent<MainMenu>();
  engine::Transform* r = root->transform();

  // The title takes 20 to 160 below the block's top and the tagline 160 to 220, inside its height
  // of 250; moving one means moving the other.
  GameObject* titleBlock = ui::Element("TitleBlock", r, ui::kLeft, ui::kLeft, {60, 150}, {700, 250});
  ui::Panel(titleBlock, pal::PanelDark, 32.f);
  GameObject* title = ui::Element("Title", titleBlock->transform(), ui::kTop, ui::kTop, {0, -20}, {640, 140});
  ui::Label("Text", title->transform(), "PICKLEBALL", 110.f, pal::Accent, engine::TextAnchor::MiddleLeft);
  GameObject* tag = ui::Element("Tagline", titleBlock->transform(), ui::kTop, ui::kTop, {0, -160}, {640, 60});
  ui::Label("Text", tag->transform(), "STADIUM SINGLES", 46.f, pal::TextLight, engine::TextAnchor::MiddleLeft);

  menu->playBtn = PressButton("PlayButton", r, ui::kRight, {-110, 60}, {460, 170}, "PLAY", pal::Accent, 92.f);
  GameObject* slots = ui::Element("Slots", r, {0.5f, 0.f}, {0.5f, 0.f}, {0, 0}, {1000, 220});
  menu->contentPanelForSlots = engine::RectTransform::Of(slots);
  engine::Transform* s = slots->transform();
  // The four buttons are 220 wide and 250 apart, which leaves gaps of 30. The outer ones end at
  // 375 + 110 = 485 from the middle, within the 500 that half the slots' width allows.
  menu->homeBtn = RowButton("HomeButton", s, -375, "Home", "HOME");
  menu->shopBtn = RowButton("ShopButton", s, -125, "Shop", "SHOP");
  menu->gearBtn = RowButton("GearButton", s, 125, "Gear", "GEAR");
  menu->settingsBtn = RowButton("SettingsButton", s, 375, "Settings", "SETTINGS");
  return root;
}

// A mode card: an icon, a name and a line about it.
engine::Button* ModeCard(const std::string& name, engine::Transform* parent, float x, const std::string& icon,
                         const std::string& title, const std::string& line, const engine::Color& face, bool available) {
  GameObject* go = ui::Element(name, parent, ui::kCentre, ui::kCentre, {x, -30}, {320, 460});
  // An unavailable card is only drawn differently, its colour moved 70% of the way to a dull
  // grey-blue. It gets a button and a press effect like the others.
  ui::Panel(go, available ? face : glm::mix(face, engine::Rgb(0x3A4050), 0.7f), 36.f);
  auto* button = go->AddComponent<engine::Button>();
  GameObject* disc = ui::Element("IconDisc", go->transform(), ui::kTop, ui::kTop, {0, -40}, {170, 170});
  // A radius of 85 is half of the 170-unit side, which turns the square panel into a circle.
  ui::Panel(disc, engine::Color(1, 1, 1, 0.16f), 85.f)->raycastTarget = false;
  GameObject* iconGo = ui::Element("Icon", disc->transform(), ui::kCentre, ui::kCentre, {0, 0}, {120, 120});
  auto* image = iconGo->AddComponent<engine::Image>();
  image->sprite = art::MenuIcon(icon);
  image->raycastTarget = false;
  GameObject* heading = ui::Element("Heading", go->transform(), ui::kCentre, ui::kCentre, {0, -60}, {310, 80});
  ui::Label("Text", heading->transform(), title, 44.f, pal::TextLight);
  GameObject* about = ui::Element("About", go->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 40}, {260, 110});
  engine::Text* text = ui::Label("Text", about->transform(), line, 30.f, engine::Color(1, 1, 1, 0.85f));
  // The description is a whole sentence in a box 260 wide, so it has to break into lines.
  text->wrap = true;
  go->AddComponent<ButtonPressEffect>();
  return button;
}

GameObject* BuildModeSelection() {
  GameObject* root = PanelRoot("ModeSelection");
  auto* modes = root->AddComponent<ModeSelection>();
  engine::Transform* r = root->transform();
  Heading(r, "SELECT MODE");
  // The cards are 320 wide and 350 apart, centred on the panel: -525, -175, 175 and 525, with gaps
  // of 30. A fifth card would need new offsets for all of them.
  modes->careerBtn = ModeCard("CareerButton", r, -525, "Play", "CAREER", "Play a match in a stadium of your choice",
                              pal::AccentBlue, true);
  modes->luckyShotBtn = ModeCard("LuckyShotButton", r, -175, "Target", "LUCKY SHOT", "Hit the moving targets",
                                 engine::Rgb(0xDB6B2B), true);
  modes->tutorialBtn = ModeCard("TutorialButton", r, 175, "Book", "TUTORIAL", "Coming soon", engine::Rgb(0x3C8A57), false);
  modes->tournmentBtn = ModeCard("TournamentButton", r, 525, "Trophy", "TOURNAMENT", "Win three rounds to be champion",
                                 engine::Rgb(0x8E5BB8), true);
  // Runs after all four fields are set, as it reads each button's object. The list keeps the
  // cards' order from left to right.
  for (engine::Button* b : {modes->careerBtn.get(), modes->luckyShotBtn.get(), modes->tutorialBtn.get(), modes->tournmentBtn.get()})
    modes->modeButtons.push_back(engine::RectTransform::Of(b->gameObject()));
  modes->easeType = engine::Ease::OutCubic;
  modes->moveDuration = 0.5f;
  return root;
}

// Builds the template from which the level list makes its buttons. LevelBtns receives the parts
// that differ between levels: the picture, the caption, the highlight, the lock and the ad button.
GameObject* BuildLevelButton() {
  GameObject* root = GameObject::Create("LevelBtn");
  // The width of 260 is also written into the content width in BuildLevelSelection; change both
  // together.
  engine::RectTransform::Of(root)->set_sizeDelta({260, 400});
  // The root only takes the taps; the frame behind the card marks the level to play.
  ui::Panel(root, engine::Color(0, 0, 0, 0), 28.f);
  root->AddComponent<engine::Button>();
  auto* level = root->AddComponent<LevelBtns>();
  GameObject* frame = GameObject::Create("HighLighter", root->transform());
  // The negative insets push the frame 10 units out on each side. The card is created after it and
  // covers its middle, so just a rim shows. Between neighbours 24 units apart, two rims still
  // leave 4 units free.
  engine::RectTransform::Of(frame)->Stretch(-10, -10, -10, -10);
  ui::Panel(frame, pal::Accent, 36.f)->raycastTarget = false;
  level->highLighter = frame;
  GameObject* card = GameObject::Create("Card", root->transform());
  engine::RectTransform::Of(card)->Stretch();
  ui::Panel(card, pal::PanelDark, 28.f)->raycastTarget = false;

  // The picture is 4:3, and (260 - 228) / 2 = 16 leaves the same margin at its sides as above it.
  GameObject* picture = ui::Element("Preview", root->transform(), ui::kTop, ui::kTop, {0, -16}, {228, 171});
  level->renderImg = picture->AddComponent<engine::Image>();
  level->renderImg->raycastTarget = false;
  level->renderImg->cornerRadius = 16.f;
  GameObject* caption = ui::Element("LevelNumber", root->transform(), ui::kCentre, ui::kCentre, {0, -50}, {240, 70});
  level->levelNumber = ui::Label("Text", caption->transform(), "LEVEL", 46.f, pal::TextLight);
  GameObject* play = ui::Element("PlayHint", root->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 26}, {200, 74});
  ui::Panel(play, pal::Accent, 26.f)->raycastTarget = false;
  ui::Label("Text", play->transform(), "PLAY", 40.f, pal::TextDark);
  // This object has no graphic; it starts inactive and is there for the unlockImg field to refer
  // to.
  GameObject* unlocked = GameObject::Create("UnlockImg", root->transform());
  unlocked->SetActive(false);
  level->unlockImg = unlocked;

  // The lock: a shade with a padlock over the picture, and the ad button in place of Play.
  GameObject* lock = GameObject::Create("LockImg", root->transform());
  engine::RectTransform::Of(lock)->Stretch();
  // The lock is created after the picture and the Play hint so that it covers them. It is left
  // active, so a new button looks locked until the object is switched off.
  level->lockImg = lock;
  // Position, size and corner radius repeat those of the preview, so the shade lies exactly over
  // it. Keep the two in step.
  GameObject* shade = ui::Element("Shade", lock->transform(), ui::kTop, ui::kTop, {0, -16}, {228, 171});
  ui::Panel(shade, engine::Color(0.04f, 0.06f, 0.11f, 0.72f), 16.f)->raycastTarget = false;
  GameObject* lockIcon = ui::Element("Icon", shade->transform(), ui::kCentre, ui::kCentre, {0, 0}, {100, 100});
  auto* lockImage = lockIcon->AddComponent<engine::Image>();
  lockImage->sprite = art::MenuIcon("Lock");
  lockImage->raycastTarget = false;
  // The cover hides the Play hint beneath: it spans 16 to 110 above the card's bottom and is 240
  // wide, while the hint spans 26 to 100 and is 200 wide.
  GameObject* cover = ui::Element("Cover", lock->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 16}, {240, 94});
  ui::Panel(cover, pal::PanelDark, 0.f)->raycastTarget = false;
  level->watchAdBtn = ui::TextButton("WatchAdButton", lock->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 26}, {228, 74},
                                     "WATCH AD", pal::AccentBlue, pal::TextLight, 34.f);
  // The ad button is a button inside a button, so it gets a press effect of its own besides the
  // root's.
  level->watchAdBtn->gameObject()->AddComponent<ButtonPressEffect>();
  root->AddComponent<ButtonPressEffect>();
  return root;
}

GameObject* BuildLevelSelection() {
  GameObject* root = PanelRoot("LevelSelection");
  auto* levels = root->AddComponent<LevelSelection>();
  engine::Transform* r = root->transform();
  Heading(r, "SELECT LEVEL");
  GameObject* view = GameObject::Create("ScrollView", r);
  // The insets leave 80 units free at the bottom and 180 at the top, where the heading stands.
  engine::RectTransform::Of(view)->Stretch(0, 80, 0, 180);
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->vertical = false;
  GameObject* content = GameObject::Create("Content", view->transform());
  engine::RectTransform* c = engine::RectTransform::Of(content);
  // The content is centred across the view and anchored to its full height, so the 0 in the size
  // below means no height added to the view's.
  c->anchorMin = {0.5f, 0.f};
  c->anchorMax = {0.5f, 1.f};
  c->pivot = {0.5f, 0.5f};
  // The width is summed by hand from the buttons, the gaps and the side padding of 20 + 20: 5 *
  // 260 + 4 * 24 + 40 = 1436. It has to follow any change to the row's spacing or padding below.
  c->set_sizeDelta({kLevelCount * 260.f + (kLevelCount - 1) * 24.f + 40.f, 0});
  auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 24.f;
  row->padding = {20, 20, 0, 0};
  row->childAlignment = engine::TextAnchor::MiddleCenter;
  // Without forced expansion the spare room is not shared out among the buttons, and they stay
  // grouped in the middle.
  row->childForceExpandWidth = false;
  row->childForceExpandHeight = false;
  scroll->content = c;
  levels->contentPanel = c;
  // Here levelNumber is the count of levels, whereas in LevelBtns the same name is the caption's
  // text. The previews are made with the same constant, so there is one picture for each button.
  levels->levelNumber = kLevelCount;
  levels->levelRenderer = engine::Resources::Load<LevelRenderers>(kLevelPreviews);
  levels->levelBtnPrefab = engine::Resources::Load<engine::Template>(kLevelButtonTemplate);
  return root;
}

// One side of the versus window: an avatar in a ring and a name plate.
VsWindowData VersusSide(const std::string& name, engine::Transform* parent, float x, const engine::Color& ring) {
  // Builds one side and returns its avatar image and name text, which the caller stores in the
  // panel. Both start without content: the image is a plain white disc and the name is empty.
  GameObject* side = ui::Element(name, parent, ui::kCentre, ui::kCentre, {x, 40}, {420, 520});
  GameObject* halo = ui::Element("Ring", side->transform(), ui::kTop, ui::kTop, {0, 0}, {340, 340});
  ui::Panel(halo, ring, 170.f);
  // The avatar is a 310-unit circle centred in one of 340, which leaves a ring 15 wide in the
  // side's colour.
  GameObject* avatar = ui::Element("Avatar", halo->transform(), ui::kCentre, ui::kCentre, {0, 0}, {310, 310});
  VsWindowData data;
  data.playerImg = ui::Panel(avatar, engine::colors::White, 155.f);
  GameObject* plate = ui::Element("NamePlate", side->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 40}, {420, 100});
  ui::Panel(plate, engine::Rgb(0x24345A), 24.f);
  data.playerName = ui::Label("Text", plate->transform(), "", 50.f, pal::TextLight);
  return data;
}

GameObject* BuildVsWindow() {
  GameObject* root = GameObject::Create("VsWindow");
  // Stretched without a top inset, so the window and its backdrop also cover the top bar's strip.
  engine::RectTransform::Of(root)->Stretch();
  GameObject* dim = GameObject::Create("Backdrop", root->transform());
  engine::RectTransform::Of(dim)->Stretch();
  ui::Panel(dim, engine::Color(0.03f, 0.05f, 0.1f, 0.72f), 0.f);
  auto* vs = root->AddComponent<VsWindowPanel>();
  GameObject* card = ui::Element("Window", root->transform(), ui::kCentre, ui::kCentre, {0, 0}, {1320, 860});
  ui::Panel(card, pal::PanelDark, 40.f);
  // The card alone is the animation's target; the backdrop is its sibling and stays out of the
  // movement.
  vs->openAnimationTarget = card->transform();
  engine::Transform* c = card->transform();
  GameObject* title = ui::Element("Title", c, ui::kTop, ui::kTop, {0, -30}, {1200, 110});
  ui::Label("Text", title->transform(), "MATCH UP", 80.f, pal::Accent);
  // Each side is 420 wide and 380 from the middle, so the inner edges are at 170. The VS box
  // reaches 120, which leaves 50 on either hand.
  vs->playerData = VersusSide("Player", c, -380, pal::AccentBlue);
  vs->aiPlayerData = VersusSide("Opponent", c, 380, engine::Rgb(0xDB2B39));
  GameObject* versus = ui::Element("Versus", c, ui::kCentre, ui::kCentre, {0, 120}, {240, 200});
  ui::Label("Text", versus->transform(), "VS", 140.f, pal::Accent);
  GameObject* status = ui::Element("SearchingText", c, {0.5f, 0.f}, {0.5f, 0.f}, {0, 40}, {1100, 90});
  // Empty at first; the panel component holds the text and can fill it in.
  vs->searchingText = ui::Label("Text", status->transform(), "", 54.f, pal::TextLight);
  vs->avatarSprites = engine::Resources::Load<LevelRenderers>(templates::kAvatarSprites);
  return root;
}

}  // namespace

void RegisterMenuTemplates() {
  // The previews and the button template are registered ahead of the panels because
  // BuildLevelSelection loads both by name.
  engine::Resources::Register<LevelRenderers>(kLevelPreviews, [] { return art::MakeLevelPreviews(kLevelCount); });
  engine::Resources::RegisterTemplate(kLevelButtonTemplate, BuildLevelButton);
  // Taking the name from MenuPanelName makes each panel land on its placeholder's name and replace
  // it.
  RegisterMenuPanel(MenuPanelName(PanelType::MainMenu), PanelType::MainMenu, BuildMainMenu);
  RegisterMenuPanel(MenuPanelName(PanelType::ModeSelection), PanelType::ModeSelection, BuildModeSelection);
  RegisterMenuPanel(MenuPanelName(PanelType::LevelSelection), PanelType::LevelSelection, BuildLevelSelection);
  RegisterMenuPanel(MenuPanelName(PanelType::VsWindow), PanelType::VsWindow, BuildVsWindow);
}

}  // namespace content

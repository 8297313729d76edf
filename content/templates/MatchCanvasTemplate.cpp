// The match canvas: the top bar, the score screen and the side-change panel, held by the
// scene's UIManager.
#include "content/art/Avatars.h"
#include "content/art/Palette.h"
#include "content/templates/Templates.h"
#include "content/ui/UiKit.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "match/GamePlayTopBar.h"
#include "match/ScoreScreenPanel.h"
#include "match/UIManager.h"

namespace content {

namespace {

using engine::Vector2;
namespace pal = palette;
namespace ui = uikit;

// Sizes of the top bar in canvas units. TopBar works out the padding and the centre width from
// these, so the two halves stay mirrored and the middle takes what is left: a name 10 units wider
// makes the centre 20 narrower.
struct TopBarLayout {
  Vector2 size{1100, 120};
  // Negative moves the bar down: it hangs by its own top edge from the top of the canvas.
  float topMargin = -22.f;
  float avatar = 92.f;
  float nameWidth = 230.f;
  float scoreWidth = 100.f;
  float nameFont = 36.f;
  float scoreFont = 64.f;
  float serverFont = 34.f;
  float marker = 22.f;
};
constexpr TopBarLayout kBar{};

// CardPanel takes only the size, for the score card and the side-change card alike; the other
// fields place the parts of the score card.
struct CardLayout {
  Vector2 size{1200, 520};
  float avatar = 220.f;
  // Distance of each avatar's centre from the middle of the card. At 400 with a width of 220 the
  // picture covers 290 to 510 of the 600 units in a half, which leaves 90 at the edge.
  float avatarX = 400.f;
  // Each score stands against the dash, so "0 - 11" reads as evenly as "4 - 2".
  float dashGap = 50.f;
  float scoreWidth = 300.f;
  float scoreFont = 180.f;
  float nameFont = 40.f;
};
constexpr CardLayout kCard{};

// A square picture centred on its position, made without a sprite. The aspect is kept so that a
// sprite that is not square does not stretch, and the picture takes no pointer input.
engine::Image* Avatar(const std::string& name, engine::Transform* parent, const Vector2& anchor, const Vector2& pos, float size) {
  engine::GameObject* go = ui::Element(name, parent, anchor, ui::kCentre, pos, Vector2(size));
  auto* img = go->AddComponent<engine::Image>();
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// Makes two objects: a box with the given name that carries the position and size, and a label in
// it called "Text". The caller gets the label, so moving the whole piece later means moving its
// parent.
engine::Text* Placed(const std::string& name, engine::Transform* parent, const Vector2& anchor, const Vector2& pivot,
                     const Vector2& pos, const Vector2& size, const std::string& text, float font, const engine::Color& c,
                     engine::TextAnchor align) {
  engine::GameObject* go = ui::Element(name, parent, anchor, pivot, pos, size);
  engine::Text* t = ui::Label("Text", go->transform(), text, font, c, align);
  return t;
}

// Fills in the references that GamePlayTopBar works through while laying out the bar from both
// ends towards the middle. The avatar sprites are shared with the component, which keeps them
// alive as long as it holds them.
GamePlayTopBar* TopBar(engine::Transform* parent, std::shared_ptr<LevelRenderers> avatars) {
  engine::GameObject* bar = ui::Element("GamePlayTopBar", parent, ui::kTop, ui::kTop, {0, kBar.topMargin}, kBar.size);
  ui::Panel(bar, pal::PanelDark, 26.f)->raycastTarget = false;
  auto* top = bar->AddComponent<GamePlayTopBar>();
  top->avatarSprites = std::move(avatars);
  engine::Transform* t = bar->transform();
  // The same gap above, below and beside the avatar: (120 - 92) / 2 = 14. Positions below are
  // measured from the middle of the bar, so its left edge is at -550.
  const float pad = (kBar.size.y - kBar.avatar) * 0.5f;
  const float left = kBar.size.x * -0.5f;
  // Left half: the player.
  top->playerData.playerImg = Avatar("PlayerAvatar", t, ui::kCentre, {left + pad + kBar.avatar * 0.5f, 0}, kBar.avatar);
  // One pad before the avatar and one after it: -550 + 28 + 92 = -430. The name then runs to -200
  // and the score to -100.
  const float nameX = left + pad * 2.f + kBar.avatar;
  top->playerData.playerName = Placed("PlayerName", t, ui::kCentre, ui::kLeft, {nameX, 0}, {kBar.nameWidth, 60}, "",
                                      kBar.nameFont, pal::TextLight, engine::TextAnchor::MiddleLeft);
  top->playerTxt = Placed("PlayerScore", t, ui::kCentre, ui::kLeft, {nameX + kBar.nameWidth, 0}, {kBar.scoreWidth, 90}, "0",
                          kBar.scoreFont, pal::Accent, engine::TextAnchor::MiddleCenter);
  // Centre: who serves, behind a ball marker.
  const float centreW = kBar.size.x - 2.f * (pad * 2.f + kBar.avatar + kBar.nameWidth + kBar.scoreWidth);
  engine::GameObject* serving = ui::Element("Server", t, ui::kCentre, ui::kCentre, {0, 0}, {centreW, 90});
  engine::GameObject* marker = ui::Element("ServerMarker", serving->transform(), ui::kTop, ui::kCentre, {0, -16},
                                           Vector2(kBar.marker));
  // A corner radius of half the side turns the square into a disc.
  ui::Panel(marker, pal::Ball, kBar.marker * 0.5f)->raycastTarget = false;
  top->serviceTxt = Placed("ServiceText", serving->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 6}, {centreW - 10.f, 50}, "",
                           kBar.serverFont, pal::TextLight, engine::TextAnchor::MiddleCenter);
  // Right half: the opponent, mirrored.
  const float right = -left;
  // The same sums with the signs turned and the pivots on the right: the avatar's centre is at
  // 490, the name runs from 430 in to 200 and the score from 200 in to 100.
  top->aiData.playerImg = Avatar("AIAvatar", t, ui::kCentre, {right - pad - kBar.avatar * 0.5f, 0}, kBar.avatar);
  const float aiNameX = right - pad * 2.f - kBar.avatar;
  top->aiData.playerName = Placed("AIName", t, ui::kCentre, ui::kRight, {aiNameX, 0}, {kBar.nameWidth, 60}, "",
                                  kBar.nameFont, pal::TextLight, engine::TextAnchor::MiddleRight);
  top->aiTextMesh = Placed("AIScore", t, ui::kCentre, ui::kRight, {aiNameX - kBar.nameWidth, 0}, {kBar.scoreWidth, 90}, "0",
                           kBar.scoreFont, pal::Accent, engine::TextAnchor::MiddleCenter);
  return top;
}

// A full-screen panel whose first child is the card that the point cycle slides away.
engine::GameObject* CardPanel(const std::string& name, engine::Transform* parent, engine::GameObject*& card) {
  engine::GameObject* panel = engine::GameObject::Create(name, parent);
  engine::RectTransform::Of(panel)->Stretch();
  // Made before anything else is put under the panel, which is what keeps it the first child. It
  // is handed back through the reference so that the caller can fill it.
  card = ui::Element("Card", panel->transform(), ui::kCentre, ui::kCentre, {0, 0}, kCard.size);
  ui::Panel(card, pal::PanelDark, 36.f);
  return panel;
}

// Builds the top bar first because the score screen keeps a reference to it. The bar starts
// visible; the score screen and the side-change panel start switched off, and the UIManager holds
// all three.
engine::GameObject* BuildMatchCanvas() {
  engine::GameObject* root = ui::CanvasRoot("UICanvas", 0);
  auto* manager = root->AddComponent<UIManager>();
  manager->uiCanvas = root;
  auto avatars = engine::Resources::Load<LevelRenderers>(templates::kAvatarSprites);
  GamePlayTopBar* top = TopBar(root->transform(), avatars);
  manager->gamePlayTopBar = top;

  engine::GameObject* card = nullptr;
  engine::GameObject* scorePanel = CardPanel("ScoreScreen", root->transform(), card);
  auto* score = scorePanel->AddComponent<ScoreScreenPanel>();
  score->topBarForImgs = top;
  engine::Transform* c = card->transform();
  score->playerAvatar = Avatar("PlayerAvatar", c, ui::kCentre, {-kCard.avatarX, 30}, kCard.avatar);
  score->aiAvatar = Avatar("AIAvatar", c, ui::kCentre, {kCard.avatarX, 30}, kCard.avatar);
  // The box ends 50 units left of the middle and its text is aligned right, so a second digit
  // grows away from the dash: "11" starts further left but ends where "4" does. The opponent's
  // score does the reverse.
  score->playerTxt = Placed("PlayerScore", c, ui::kCentre, ui::kRight, {-kCard.dashGap, 20}, {kCard.scoreWidth, 220}, "0",
                            kCard.scoreFont, pal::Accent, engine::TextAnchor::MiddleRight);
  Placed("Dash", c, ui::kCentre, ui::kCentre, {0, 20}, {60, 220}, "-", kCard.scoreFont * 0.7f, pal::TextLight,
         engine::TextAnchor::MiddleCenter);
  score->aiTextMesh = Placed("AIScore", c, ui::kCentre, ui::kLeft, {kCard.dashGap, 20}, {kCard.scoreWidth, 220}, "0",
                             kCard.scoreFont, pal::Accent, engine::TextAnchor::MiddleLeft);
  Placed("Title", c, ui::kTop, ui::kTop, {0, -24}, {800, 70}, "POINT", kCard.nameFont, pal::TextLight,
         engine::TextAnchor::MiddleCenter);
  // Switched off only after its component and references are in place.
  scorePanel->SetActive(false);
  manager->scoreScreen = score;

  engine::GameObject* sideCard = nullptr;
  engine::GameObject* side = CardPanel("SideChangePanel", root->transform(), sideCard);
  Placed("Title", sideCard->transform(), ui::kCentre, ui::kCentre, {0, 0}, {1000, 240}, "SIDE OUT", 150.f, pal::Accent,
         engine::TextAnchor::MiddleCenter);
  side->SetActive(false);
  manager->sideChangePanel = side;
  return root;
}

// Its own canvas above everything the match shows, as the match's canvas may be what failed.
engine::GameObject* BuildCannotStartNotice() {
  // Sort order 100 against the match canvas's 0. This tree uses no UIManager and loads no avatar
  // sprites, so it does not depend on what BuildMatchCanvas needs.
  engine::GameObject* root = ui::CanvasRoot("CannotStartNotice", 100);
  engine::GameObject* dim = engine::GameObject::Create("Dim", root->transform());
  engine::RectTransform::Of(dim)->Stretch();
  ui::Panel(dim, pal::Dim, 0.f);
  engine::GameObject* card = ui::Element("Card", root->transform(), ui::kCentre, ui::kCentre, {0, 0}, {1100, 420});
  ui::Panel(card, pal::PanelDark, 36.f);
  engine::Transform* c = card->transform();
  // Measured from the bottom of the 420-unit card, the button takes 40 to 140, the message 200 to
  // 260 and the title 290 to 380, so longer text has little room to grow in height.
  Placed("Title", c, ui::kTop, ui::kTop, {0, -40}, {1000, 90}, "THE MATCH CANNOT START", 64.f, pal::Accent,
         engine::TextAnchor::MiddleCenter);
  Placed("Message", c, ui::kCentre, ui::kCentre, {0, 20}, {1000, 60}, "A game file is missing or broken.", 40.f,
         pal::TextLight, engine::TextAnchor::MiddleCenter);
  ui::TextButton("MenuButton", c, {0.5f, 0.f}, {0.5f, 0.f}, {0, 40}, {360, 100}, "MENU", pal::AccentBlue, pal::TextLight);
  return root;
}

}  // namespace

// The avatar sprites must be registered before a match canvas is built, since BuildMatchCanvas
// loads them by this key.
void RegisterMatchCanvasTemplate() {
  engine::Resources::RegisterTemplate(templates::kMatchCannotStart, BuildCannotStartNotice);
  engine::Resources::Register<LevelRenderers>(templates::kAvatarSprites, [] { return art::MakeAvatarSprites(); });
  engine::Resources::RegisterTemplate(templates::kMatchCanvas, BuildMatchCanvas);
}

}  // namespace content

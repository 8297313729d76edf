// The character panel: the comparison column on the left, the carousel of large cards with its
// arrows, and the strip of small cards below it.
#include <fmt/format.h>

#include "content/CharacterPanel.h"
#include "content/Menu.h"
#include "content/art/CardArt.h"
#include "content/art/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "frontend/CardInfo.h"
#include "frontend/CardSmall.h"
#include "frontend/CharacterPanel.h"
#include "frontend/CustomScrollView.h"
#include "frontend/HorizontalSmallCardContainer.h"
#include "frontend/RowRightSide.h"

namespace content {

namespace {

using engine::Color;
using engine::Rgb;
using engine::Vector2;
namespace pal = palette;
namespace ui = uikit;

// Registers the builders for the large card, the small card and the panel that shows them, along
// with the four sprites they draw with. A builder creates a tree of objects, lays it out from the
// shared constants and stores the parts that change later in fields of its frontend component; a
// character's name and figures stay empty until then. The panel creates no cards itself: it hands
// the two card templates, the list of characters and the parents for the cards to CharacterPanel.
// The scroll view and the small-card strip each point back to that panel, so the three have to be
// wired together in one builder.
struct CardLayout {
  Vector2 size{340, 540};
  float frame = 6.f;
  float preview = 272.f;
  float nameFont = 38.f;
  float star = 26.f;
  float barLabelFont = 20.f;
  Vector2 button{230, 50};
};
constexpr CardLayout kCard{};
// The part of the card camera's picture a card shows (x, y, width, height in 0..1).
constexpr engine::Vector4 kPreviewCrop{0.19f, 0.25f, 0.62f, 0.62f};

// BuildSmallCard sizes the card from these values and the strip's width is worked out from size.x,
// so a wider small card widens the strip too.
struct SmallCardLayout {
  Vector2 size{130, 170};
  float portrait = 92.f;
};
constexpr SmallCardLayout kSmall{};

// Where the pieces stand on the 1920 x 1080 reference canvas, all from its centre, so that the
// composition holds from 4:3 to wide screens.
constexpr Vector2 kCarouselCentre{200, 40};
// Measured from the carousel's centre to an arrow's centre. The left arrow stands at 200 - 450 =
// -250 and spans -295 to -205, which leaves 20 units to the comparison column, whose right edge is
// at -505 + 190 = -315. A smaller card row or a wider column has to keep that gap.
constexpr float kArrowOffset = 450.f;
constexpr Vector2 kArrowSize{90, 90};
constexpr Vector2 kCompareCentre{-505, 40};
constexpr Vector2 kCompareSize{380, 640};
// Leaves 25 units on either side of the column: 380 - 50 = 330. The header, legend, rows and bars
// share this width.
constexpr float kRowWidth = kCompareSize.x - 50.f;
constexpr Vector2 kStripCentre{200, -425};
// A fixed count, not taken from kCarouselCharacters: a longer list of characters does not widen
// the strip by itself.
constexpr int kStripSlots = 5;
constexpr float kStripSpacing = 10.f;  // the strip's own default
// Five cards have only four gaps between them, hence the one spacing taken off: 5 * (130 + 10) -
// 10 = 690.
constexpr float kStripWidth = kStripSlots * (kSmall.size.x + kStripSpacing) - kStripSpacing;

constexpr Color kBackdrop = Rgb(0x0B1426, 0.82f);
constexpr Color kCardFace = Rgb(0x14203A);
constexpr Color kStageLight = Rgb(0x5AA0E0);
constexpr Color kSelectedFace = Rgb(0x2E9E5B);
constexpr Color kBarBack = Rgb(0xFFFFFF, 0.14f);
// Used for both the owned character's bars and the YOURS key in the legend, so the two cannot
// drift apart. The centred card's bars and key share pal::Accent in the same way.
constexpr Color kOwnedBar = Rgb(0xDDE3EA);
constexpr Color kStarFrom = Rgb(0xFFD23F);
constexpr Color kStarTo = Rgb(0xF0862A);
constexpr Color kSpeedBar = Rgb(0x4FC3F7);
constexpr Color kStaminaBar = Rgb(0x66BB6A);
constexpr Color kPowerBar = Rgb(0xEF5350);
constexpr Color kShotBar = Rgb(0xF2B134);

// Looks a sprite up by its registered name, so the names used below must be registered before a
// builder runs.
std::shared_ptr<engine::Sprite> Sprite(const char* path) { return engine::Resources::Load<engine::Sprite>(path); }

// A read-only bar from 0 to 100: a dim track and a coloured fill, letting taps through.
engine::Slider* Bar(const std::string& name, engine::Transform* parent, const Vector2& anchor, const Vector2& pivot,
                    const Vector2& position, const Vector2& size, const Color& fill) {
  engine::GameObject* go = ui::Element(name, parent, anchor, pivot, position, size);
  // Half the height as corner radius gives round ends: 4 units for the card's 8-unit bars, 6 for
  // the 12-unit bars of the comparison.
  engine::Image* track = ui::Panel(go, kBarBack, size.y * 0.5f);
  track->raycastTarget = false;
  engine::GameObject* f = engine::GameObject::Create("Fill", go->transform());
  engine::RectTransform::Of(f)->Stretch();
  engine::Image* fillImage = ui::Panel(f, fill, size.y * 0.5f);
  fillImage->raycastTarget = false;
  auto* slider = go->AddComponent<engine::Slider>();
  slider->minValue = 0.f;
  slider->maxValue = 100.f;
  // With interaction off the slider is in its disabled state, so its disabled colour matters;
  // white is the neutral tint and keeps the fill in the colour it was given.
  slider->interactable = false;
  slider->disabledColor = engine::colors::White;
  // The slider shows its value through this rectangle, so the fill's own size is not to be set by
  // hand elsewhere. It starts stretched over the whole track.
  slider->fillRect = engine::RectTransform::Of(f);
  return slider;
}

// Makes a holder with the given place and size and puts the text in a child of it. The returned
// Text belongs to that child: to move or resize a caption, change its parent, not the object the
// Text sits on.
engine::Text* Caption(const std::string& name, engine::Transform* parent, const Vector2& anchor, const Vector2& pivot,
                      const Vector2& position, const Vector2& size, const std::string& text, float font,
                      const Color& color, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  engine::GameObject* go = ui::Element(name, parent, anchor, pivot, position, size);
  return ui::Label("Text", go->transform(), text, font, color, align);
}

// Stacks the card from the top down, each block placed from the one above: picture at -12, name at
// -288, stars at -336, bars from -370. Changing kCard.preview or kCard.star moves all that
// follows, while the button is anchored to the bottom. The lowest bar ends at -437 and the button
// starts at -464 on the 528-unit face, so only 27 units are spare.
engine::GameObject* BuildCard() {
  engine::GameObject* root = engine::GameObject::Create("CharacterCard");
  engine::RectTransform::Of(root)->Place(ui::kCentre, ui::kCentre, {0, 0}, kCard.size);
  // The card's frame is its highlighter, so the centred card reads at once.
  engine::Image* frame = ui::Panel(root, engine::colors::White, 26.f);
  root->AddComponent<engine::CanvasGroup>();
  auto* card = root->AddComponent<CardInfo>();
  card->highlighter = frame;
  card->thisRectTransform = engine::RectTransform::Of(root);
  // The two ends of the gradient, at 0 and 1; CardInfo holds it together with the star images it
  // is meant for.
  card->starGradient.SetKeys({{kStarFrom, 0.f}, {kStarTo, 1.f}});

  engine::GameObject* face = engine::GameObject::Create("Face", root->transform());
  // Inset by 6 units on all sides, which leaves the root's image showing as a border. The face
  // lets taps through, so they land on the root, whose image covers the whole card.
  engine::RectTransform::Of(face)->Stretch(kCard.frame, kCard.frame, kCard.frame, kCard.frame);
  ui::Panel(face, kCardFace, 22.f)->raycastTarget = false;
  engine::Transform* f = face->transform();

  const float previewTop = -12.f;
  engine::GameObject* stage = ui::Element("Stage", f, ui::kTop, ui::kTop, {0, previewTop}, Vector2(kCard.preview));
  engine::Image* glow = ui::Panel(stage, kStageLight, 18.f);
  glow->sprite = Sprite(kStageSprite);
  glow->raycastTarget = false;
  // Same place and size as the stage and created after it, so the character's picture lies over
  // the glow. Move one and the other has to follow.
  engine::GameObject* image = ui::Element("CharacterImage", f, ui::kTop, ui::kTop, {0, previewTop}, Vector2(kCard.preview));
  card->characterImage = image->AddComponent<engine::RawImage>();
  card->characterImage->raycastTarget = false;
  // The camera frames the whole stage; the card shows the middle of it, where the character stands.
  card->characterImage->uvRect = kPreviewCrop;

  // The power figure as a badge over the picture's corner.
  engine::GameObject* badge = ui::Element("PowerBadge", f, ui::kTopLeft, ui::kTopLeft, {22, -22}, {84, 84});
  ui::Panel(badge, pal::PanelDark, 16.f)->raycastTarget = false;
  card->powerScore = Caption("PowerScore", badge->transform(), ui::kTop, ui::kTop, {0, -4}, {84, 52}, "", 44.f, pal::Accent);
  Caption("PowerLabel", badge->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 4}, {84, 26}, "POWER", 18.f, pal::TextLight);

  const float nameTop = previewTop - kCard.preview - 4.f;
  card->playerName = Caption("PlayerName", f, ui::kTop, ui::kTop, {0, nameTop}, {310, 44}, "", kCard.nameFont, pal::TextLight);

  const float starsY = nameTop - 48.f;
  // A star takes 26 + 6 = 32 units, so the row is 160 wide. The offset of 3 in the loop splits the
  // spare 6 between both sides: the stars start at 3, 35, 67, 99 and 131, and the last one ends at
  // 157.
  engine::GameObject* starRow = ui::Element("Stars", f, ui::kTop, ui::kTop, {0, starsY}, {5 * (kCard.star + 6.f), kCard.star});
  for (int i = 0; i < 5; ++i) {
    engine::GameObject* s = ui::Element(fmt::format("Star_{}", i), starRow->transform(), ui::kLeft, ui::kLeft,
                                        {static_cast<float>(i) * (kCard.star + 6.f) + 3.f, 0}, Vector2(kCard.star));
    engine::Image* star = s->AddComponent<engine::Image>();
    star->sprite = Sprite(kStarSprite);
    star->raycastTarget = false;
    // The order of the vector is the order on screen, left to right, so index 0 is the leftmost
    // star.
    card->stars.push_back(star);
  }

  // Four bars in two columns: speed and stamina, power and shot.
  const float barsTop = starsY - kCard.star - 8.f;
  // The member pointer says which CardInfo slider a bar is stored in, so one loop can build all
  // four. Note that powerValue is the power bar, while powerScore is the number in the badge.
  struct BarSpec {
    const char* name;
    const char* label;
    Color color;
    engine::Ref<engine::Slider> CardInfo::*field;
  };
  const BarSpec bars[] = {{"Speed", "SPEED", kSpeedBar, &CardInfo::speedSlider},
                          {"Stamina", "STAMINA", kStaminaBar, &CardInfo::staminaSlider},
                          {"Power", "POWER", kPowerBar, &CardInfo::powerValue},
                          {"Shot", "SHOT", kShotBar, &CardInfo::shotScoreSlider}};
  for (int i = 0; i < 4; ++i) {
    // The first two entries fill the left column, the last two the right, and i % 2 picks the row.
    // Shot, at i = 3, gets x = 174 and y = -370 - 36 = -406. The columns span 24 to 154 and 174 to
    // 304, which leaves 24 units at both edges of the 328-unit face.
    const float x = i < 2 ? 24.f : 174.f;
    const float y = barsTop - static_cast<float>(i % 2) * 36.f;
    Caption(std::string(bars[i].name) + "Label", f, ui::kTopLeft, ui::kTopLeft, {x, y}, {140, 22}, bars[i].label,
            kCard.barLabelFont, pal::TextLight, engine::TextAnchor::MiddleLeft);
    card->*bars[i].field = Bar(std::string(bars[i].name) + "Bar", f, ui::kTopLeft, ui::kTopLeft, {x, y - 23.f}, {130, 8},
                               bars[i].color);
  }

  // Child 0: the selected look, child 1: the unselected look, then the caption over both.
  engine::GameObject* button = ui::Element("SelectButton", f, {0.5f, 0.f}, {0.5f, 0.f}, {0, 14}, kCard.button);
  card->selectedBtn = button->AddComponent<engine::Button>();
  engine::GameObject* on = engine::GameObject::Create("SelectedLook", button->transform());
  engine::RectTransform::Of(on)->Stretch();
  ui::Panel(on, kSelectedFace, 16.f);
  // The card starts unselected: just one of the two looks is active at a time, and the caption
  // reads "Select" to match.
  on->SetActive(false);
  engine::GameObject* off = engine::GameObject::Create("UnselectedLook", button->transform());
  engine::RectTransform::Of(off)->Stretch();
  ui::Panel(off, pal::AccentBlue, 16.f);
  card->btnText = ui::Label("Text", button->transform(), "Select", 30.f, pal::TextLight);
  return root;
}

engine::GameObject* BuildSmallCard() {
  engine::GameObject* root = engine::GameObject::Create("CharacterCardSmall");
  // Cards stand from the content's left edge; the strip places them from this anchor.
  const float anchorX = (-HorizontalSmallCardContainer::kFirstCardX + kSmall.size.x * 0.5f) / kStripWidth;
  engine::RectTransform::Of(root)->Place({anchorX, 0.5f}, ui::kCentre, {0, 0}, kSmall.size);
  ui::Panel(root, kCardFace, 18.f);
  auto* card = root->AddComponent<CardSmall>();
  card->canvasGroup = root->AddComponent<engine::CanvasGroup>();
  engine::GameObject* portrait = ui::Element("Portrait", root->transform(), ui::kTop, ui::kTop, {0, -10}, Vector2(kSmall.portrait));
  card->characterImg = portrait->AddComponent<engine::Image>();
  card->characterImg->raycastTarget = false;
  card->playerName = Caption("PlayerName", root->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 30}, {124, 34}, "", 26.f, pal::TextLight);
  card->playerPower = Caption("PlayerPower", root->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 6}, {124, 26}, "", 22.f, pal::Accent);
  return root;
}

// One comparison row: its name, the difference with its arrow, and the two bars (yours above,
// the centred card's below).
RowRightSide* CompareRow(const std::string& name, const std::string& label, engine::Transform* parent, float y) {
  engine::GameObject* go = ui::Element(name, parent, ui::kTop, ui::kTop, {0, y}, {kRowWidth, 96});
  auto* row = go->AddComponent<RowRightSide>();
  engine::Transform* t = go->transform();
  Caption("Label", t, ui::kTopLeft, ui::kTopLeft, {0, 0}, {200, 40}, label, 30.f, pal::TextLight, engine::TextAnchor::MiddleLeft);
  row->powerScore = Caption("Difference", t, ui::kTopRight, ui::kTopRight, {0, 0}, {130, 40}, "0%", 30.f,
                            engine::colors::White, engine::TextAnchor::MiddleRight);
  auto arrow = [&](const char* n, const char* sprite, const Color& color) {
    // Both arrows take the same spot, 6 units left of the 130-unit difference text, and both start
    // hidden. They would cover each other if shown together.
    engine::GameObject* a = ui::Element(n, t, ui::kTopRight, ui::kTopRight, {-136, -6}, {28, 28});
    engine::Image* img = a->AddComponent<engine::Image>();
    img->sprite = Sprite(sprite);
    img->color = color;
    img->raycastTarget = false;
    a->SetActive(false);
    return img;
  };
  // The colours come from RowRightSide itself, so the arrows match the ones it defines.
  row->greenImg = arrow("Better", kArrowUpSprite, RowRightSide::kLowerColor);
  row->redImg = arrow("Worse", kArrowDownSprite, RowRightSide::kHigherColor);
  // ScoreOrg is the owned character's bar and ScorePredic the centred card's; the legend's two
  // keys follow the same order and colours.
  row->ScoreOrg = Bar("Yours", t, ui::kTopLeft, ui::kTopLeft, {0, -50}, {kRowWidth, 12}, kOwnedBar);
  row->ScorePredic = Bar("Card", t, ui::kTopLeft, ui::kTopLeft, {0, -72}, {kRowWidth, 12}, pal::Accent);
  return row;
}

// Builds the three areas as siblings under one stretched root. The CharacterPanel component is
// added early because the scroll view and the strip below need its pointer.
engine::GameObject* BuildCharacterPanel() {
  engine::GameObject* root = engine::GameObject::Create("CharacterPanel");
  engine::RectTransform::Of(root)->Stretch();
  // The stadium stays in sight behind, dimmed, so that the cards read first.
  ui::Panel(root, kBackdrop, 0.f);
  auto* panel = root->AddComponent<CharacterPanel>();
  // Keeps the order of kCarouselCharacters, and stores names only, not the characters' data.
  for (const char* name : kCarouselCharacters) panel->playerInfoNames.emplace_back(name);
  // Both card templates are looked up while the panel is being built, so they have to be
  // registered by then.
  panel->cardPrefab = engine::Resources::Load<engine::Template>(kCharacterCardTemplate);
  panel->cardPrefabSmall = engine::Resources::Load<engine::Template>(kCharacterCardSmallTemplate);
  panel->useSmallCards = true;
  engine::Transform* r = root->transform();

  // The comparison: the owned character against the centred card.
  engine::GameObject* compare = ui::Element("Compare", r, ui::kCentre, ui::kCentre, kCompareCentre, kCompareSize);
  ui::Panel(compare, pal::PanelDark, 30.f);
  engine::Transform* c = compare->transform();
  Caption("Header", c, ui::kTop, ui::kTop, {0, -24}, {kRowWidth, 34}, "YOUR PLAYER", 26.f, pal::Accent);
  panel->playerName = Caption("OwnedName", c, ui::kTop, ui::kTop, {0, -60}, {kRowWidth, 64}, "", 56.f, pal::TextLight);
  engine::GameObject* legend = ui::Element("Legend", c, ui::kTop, ui::kTop, {0, -134}, {kRowWidth, 30});
  // Draws one legend entry: a colour swatch at x and its text 30 units further on. The entries
  // start at 0 and 160, so the second begins within the 330-unit legend with room for its text.
  auto key = [&](const char* n, const char* text, const Color& color, float x) {
    engine::GameObject* sw = ui::Element(std::string(n) + "Key", legend->transform(), ui::kLeft, ui::kLeft, {x, 0}, {22, 12});
    ui::Panel(sw, color, 6.f)->raycastTarget = false;
    Caption(n, legend->transform(), ui::kLeft, ui::kLeft, {x + 30, 0}, {150, 30}, text, 22.f, pal::TextLight,
            engine::TextAnchor::MiddleLeft);
  };
  key("Yours", "YOURS", kOwnedBar, 0.f);
  key("ThisCard", "THIS CARD", pal::Accent, 160.f);
  // The rows are 108 apart, 96 of height and 12 of gap. The last starts at -186 - 324 = -510 and
  // ends at -606, which leaves 34 units in the 640-unit column; a fifth row would not fit.
  const float rowsTop = -186.f;
  panel->powerScore = CompareRow("PowerRow", "POWER", c, rowsTop);
  panel->speedValue = CompareRow("SpeedRow", "SPEED", c, rowsTop - 108.f);
  panel->staminaValue = CompareRow("StaminaRow", "STAMINA", c, rowsTop - 216.f);
  panel->scoreShot = CompareRow("ShotRow", "SHOT", c, rowsTop - 324.f);

  // The carousel: the cards' parent holds nothing but cards, so their sibling order is theirs.
  engine::GameObject* cards = ui::Element("Cards", r, ui::kCentre, ui::kCentre, kCarouselCentre, kCard.size);
  auto* view = cards->AddComponent<CustomScrollView>();
  view->characterPanel = panel;
  panel->scrollView = view;
  panel->cardParent = cards;
  view->leftButton = ui::TextButton("LeftArrow", r, ui::kCentre, ui::kCentre, {kCarouselCentre.x - kArrowOffset, kCarouselCentre.y},
                                    kArrowSize, "<", pal::ButtonFace, pal::TextLight, 60.f);
  view->rightButton = ui::TextButton("RightArrow", r, ui::kCentre, ui::kCentre, {kCarouselCentre.x + kArrowOffset, kCarouselCentre.y},
                                     kArrowSize, ">", pal::ButtonFace, pal::TextLight, 60.f);

  // The strip of small cards; its content fits the viewport, so it never needs to scroll.
  engine::GameObject* strip = ui::Element("Strip", r, ui::kCentre, ui::kCentre, kStripCentre, {kStripWidth, kSmall.size.y});
  auto* scroll = strip->AddComponent<engine::ScrollRect>();
  scroll->vertical = false;
  // Anchored and pivoted at the top left, with the same size as the strip. The small cards' anchor
  // is computed from this width.
  engine::GameObject* content = ui::Element("Content", strip->transform(), ui::kTopLeft, ui::kTopLeft, {0, 0},
                                            {kStripWidth, kSmall.size.y});
  scroll->content = engine::RectTransform::Of(content);
  auto* container = strip->AddComponent<HorizontalSmallCardContainer>();
  container->characterPanel = panel;
  container->scrollRect = scroll;
  container->contentContainer = engine::RectTransform::Of(content);
  // The same constant that went into kStripWidth, so that the cards as placed fill the width
  // reserved for them.
  container->cardSpacing = kStripSpacing;
  panel->smallCardContainer = container;
  // Small cards belong under the content, not under the strip, or the scroll rect would not move
  // them.
  panel->cardParentSmall = content;
  return root;
}

}  // namespace

// Must run before the panel is built, since the builders load these sprites and card templates by
// name. The two arrow sprites come from one drawing function, told by its flag which way to point.
void RegisterCharacterPanelTemplates() {
  engine::Resources::Register<engine::Sprite>(kStarSprite, art::MakeStarSprite);
  engine::Resources::Register<engine::Sprite>(kArrowUpSprite, [] { return art::MakeArrowSprite(true); });
  engine::Resources::Register<engine::Sprite>(kArrowDownSprite, [] { return art::MakeArrowSprite(false); });
  engine::Resources::Register<engine::Sprite>(kStageSprite, art::MakeStageSprite);
  engine::Resources::RegisterTemplate(kCharacterCardTemplate, BuildCard);
  engine::Resources::RegisterTemplate(kCharacterCardSmallTemplate, BuildSmallCard);
  RegisterMenuPanel(MenuPanelName(PanelType::Character), PanelType::Character, BuildCharacterPanel);
}

}  // namespace content

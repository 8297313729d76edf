// The tournament panel: a bracket of fifteen rows (eight entrants, the semi-finals, the final and
// the champion), the seven computer entrants with their portraits, Play, the champion's pulse
// and the confetti.
#include <string>

#include "content/Menu.h"
#include "content/art/Avatars.h"
#include "content/art/MenuIcons.h"
#include "content/art/Palette.h"
#include "content/templates/Templates.h"
#include "content/ui/UiKit.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frontend/ButtonPressEffect.h"
#include "modes/ChampionPulse.h"
#include "modes/ConfettiBurst.h"
#include "modes/TournamentSystem.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;
namespace pal = palette;
namespace ui = uikit;

// Builds the tournament panel and registers its builder with the menu. The bracket is computed
// from a few column and pair positions: Join draws the lines between rounds through Line, and Row
// makes the blank name plates that are then added to TournamentSystem's list. The order of that
// list carries the bracket's structure, from the first round at the top left to the champion at
// the end. The entrants are handed over as a separate list of names and portraits and are not tied
// to rows here. The champion's pulse and the confetti are built switched off and left to
// TournamentSystem.
struct Entrant {
  const char* name;
  engine::Color background, shirt, skin, hair;
};
// Seven entries for eight first-round rows, so one row is left over. The colours in each entry
// follow the field order: background, shirt, skin, hair.
const Entrant kEntrants[] = {
    {"Ace Rivera", engine::Rgb(0x29335C), engine::Rgb(0xF2B134), pal::Skin[2], engine::Rgb(0x1A1A1A)},
    {"Bella Cruz", engine::Rgb(0xDB2B39), engine::Rgb(0xF0E6D2), pal::Skin[0], engine::Rgb(0x6B3A1E)},
    {"Dink Master", engine::Rgb(0x3C8A57), engine::Rgb(0xFFFFFF), pal::Skin[3], engine::Rgb(0x111111)},
    {"Kai Lob", engine::Rgb(0x669BBC), engine::Rgb(0x1F2A44), pal::Skin[1], engine::Rgb(0x2B1B10)},
    {"Mila Spin", engine::Rgb(0x8E7DBE), engine::Rgb(0xE4572E), pal::Skin[4], engine::Rgb(0xD9B061)},
    {"Rex Volley", engine::Rgb(0xF3A712), engine::Rgb(0x29335C), pal::Skin[2], engine::Rgb(0x3B2A1A)},
    {"Zoe Slice", engine::Rgb(0x1F7A7A), engine::Rgb(0xA8C686), pal::Skin[0], engine::Rgb(0x8A5A2B)},
};

// The bracket's columns and the first round's pair centres (reference units from the middle).
constexpr float kColumns[] = {-540.f, -180.f, 180.f, 540.f};
// Keep these symmetrical about 0 and from top to bottom: the later rounds are averaged from them,
// and the champion's row is fixed at 0.
constexpr float kPairCentres[] = {255.f, 85.f, -85.f, -255.f};
// The distance from a pair's centre to each of its rows, not between them. The first pair sits at
// 291 and 219, so rows 62 high leave 10 between them.
constexpr float kRowGap = 36.f;
constexpr Vector2 kRowSize{300, 62};
// Row and Line both add this, so the lines stay on the rows. Positions passed to them must not
// include it already.
constexpr float kBracketShift = -30.f;

RowData* Row(engine::Transform* parent, int index, float x, float y, bool champion) {
  GameObject* go = ui::Element("Row" + std::to_string(index), parent, ui::kCentre, ui::kCentre, {x, y + kBracketShift},
                               champion ? Vector2(kRowSize.x + 40, kRowSize.y + 20) : kRowSize);
  ui::Panel(go, champion ? engine::Rgb(0x2D3A5C, 0.95f) : pal::PanelDark, 31.f);
  // The component is added before the avatar because its emptyColor paints the empty portrait.
  auto* row = go->AddComponent<RowData>();
  const float side = champion ? 70.f : 52.f;
  GameObject* avatar = ui::Element("Avatar", go->transform(), ui::kLeft, ui::kLeft, {6, 0}, {side, side});
  row->avatarImg = ui::Panel(avatar, row->emptyColor, side * 0.5f);
  // The name starts 12 after the avatar and ends at 288 in both kinds of row. For a normal row
  // that is 70 + 218, for the champion's 88 + 200.
  GameObject* name = ui::Element("Name", go->transform(), ui::kLeft, ui::kLeft, {side + 18, 0}, {kRowSize.x - side - 30, 50});
  row->playerName = ui::Label("Text", name->transform(), "", champion ? 40.f : 32.f, engine::colors::White,
                              engine::TextAnchor::MiddleLeft);
  return row;
}

// A thin line of the bracket between two points (axis-aligned).
void Line(engine::Transform* parent, Vector2 a, Vector2 b) {
  const Vector2 centre = (a + b) * 0.5f;
  // The flat axis has a length of 0 and is raised to 4, which becomes the line's thickness: from
  // (-360, 291) to (-360, 219) gives 4 by 72. The points may come in either order, but a slanted
  // pair would give a filled block.
  const Vector2 size{std::max(std::abs(b.x - a.x), 4.f), std::max(std::abs(b.y - a.y), 4.f)};
  GameObject* go = ui::Element("Line", parent, ui::kCentre, ui::kCentre, {centre.x, centre.y + kBracketShift}, size);
  ui::Panel(go, engine::Color(1, 1, 1, 0.35f), 0.f)->raycastTarget = false;
}

// Joins two rows of one pairing to the row their winner moves to.
void Join(engine::Transform* parent, float column, float yTop, float yBottom, float nextColumn, float yNext) {
  // The lines leave at the rows' right edge and turn halfway to the next column. From column -540
  // to -180 they leave at -390, turn at -360 and arrive at -330. yNext must lie between the two
  // rows, or the last piece would not touch the upright one.
  const float out = column + kRowSize.x * 0.5f;
  const float elbow = out + (nextColumn - kRowSize.x * 0.5f - out) * 0.5f;
  Line(parent, {out, yTop}, {elbow, yTop});
  Line(parent, {out, yBottom}, {elbow, yBottom});
  Line(parent, {elbow, yTop}, {elbow, yBottom});
  Line(parent, {elbow, yNext}, {nextColumn - kRowSize.x * 0.5f, yNext});
}

GameObject* BuildTournamentPanel() {
  GameObject* root = GameObject::Create("Tournament");
  engine::RectTransform::Of(root)->Stretch(0, 0, 0, 130.f);
  auto* ladder = root->AddComponent<TournamentSystem>();
  engine::Transform* r = root->transform();
  GameObject* title = ui::Element("Title", r, ui::kTop, ui::kTop, {0, -20}, {1200, 110});
  ui::Label("Text", title->transform(), "TOURNAMENT", 84.f, pal::TextLight);

  GameObject* bracket = ui::Element("Bracket", r, ui::kCentre, ui::kCentre, {0, 0}, {1400, 700});
  engine::Transform* b = bracket->transform();
  // Lines first, so the rows cover their ends.
  const float semis[] = {kPairCentres[0], kPairCentres[1], kPairCentres[2], kPairCentres[3]};
  // Each later row sits midway between the two that feed it: 255 and 85 give 170, -85 and -255
  // give -170.
  const float finals[] = {(semis[0] + semis[1]) * 0.5f, (semis[2] + semis[3]) * 0.5f};
  for (int p = 0; p < 4; ++p)
    Join(b, kColumns[0], kPairCentres[p] + kRowGap, kPairCentres[p] - kRowGap, kColumns[1], semis[p]);
  // Semi-final rows 2q and 2q + 1 meet in final row q.
  for (int q = 0; q < 2; ++q) Join(b, kColumns[1], semis[2 * q], semis[2 * q + 1], kColumns[2], finals[q]);
  Join(b, kColumns[2], finals[0], finals[1], kColumns[3], 0.f);

  // The number in a row's name is also its place in rowData: 0 to 7 are the first round, 8 to 11
  // the semi-finals, 12 and 13 the final, 14 the champion. Rows 2p and 2p + 1 lead to 8 + p, so
  // the loops must keep this order.
  int index = 0;
  for (float centre : kPairCentres) {
    ladder->rowData.push_back(Row(b, index++, kColumns[0], centre + kRowGap, false));
    ladder->rowData.push_back(Row(b, index++, kColumns[0], centre - kRowGap, false));
  }
  for (float y : semis) ladder->rowData.push_back(Row(b, index++, kColumns[1], y, false));
  for (float y : finals) ladder->rowData.push_back(Row(b, index++, kColumns[2], y, false));
  RowData* champion = Row(b, index++, kColumns[3], 0.f, true);
  ladder->rowData.push_back(champion);
  // The crown stands on the row's top edge and the caption hangs under its bottom edge. Both are
  // children of the row, so they scale with it when it pulses.
  GameObject* crown = ui::Element("Crown", champion->transform(), ui::kTop, {0.5f, 0.f}, {0, 12}, {110, 110});
  auto* crownImage = crown->AddComponent<engine::Image>();
  crownImage->sprite = art::MenuIcon("Trophy");
  crownImage->color = pal::Accent;
  crownImage->raycastTarget = false;
  GameObject* label = ui::Element("Label", champion->transform(), {0.5f, 0.f}, {0.5f, 1.f}, {0, -8}, {300, 44});
  ui::Label("Text", label->transform(), "CHAMPION", 30.f, pal::Accent);
  auto* pulse = champion->gameObject()->AddComponent<ChampionPulse>();
  pulse->target = champion->transform();
  // Nobody has won yet when the panel is built, so the pulse waits until it is enabled through
  // tor_animator.
  pulse->set_enabled(false);
  ladder->tor_animator = pulse;

  engine::Button* play = ui::TextButton("PlayButton", r, {0.5f, 0.f}, {0.5f, 0.f}, {0, 30}, {420, 120}, "PLAY", pal::Accent,
                                        pal::TextDark, 64.f);
  play->gameObject()->AddComponent<ButtonPressEffect>();
  ladder->playBtn = play;

  for (const Entrant& e : kEntrants)
    ladder->playerNames.push_back({e.name, art::MakePortrait(e.background, e.shirt, e.skin, e.hair, e.name), false});
  ladder->avatars = engine::Resources::Load<LevelRenderers>(templates::kAvatarSprites);

  // Made after the other children, so the confetti is drawn over the bracket and the Play button.
  GameObject* confetti = GameObject::Create("Confetti", r);
  engine::RectTransform::Of(confetti)->Stretch();
  auto* burst = confetti->AddComponent<ConfettiBurst>();
  burst->colors = {pal::Accent, pal::AccentBlue, engine::Rgb(0xDB2B39), engine::Rgb(0x3C8A57), engine::colors::White};
  // The whole object is switched off, which is why the ladder is given the object and not the
  // burst component.
  confetti->SetActive(false);
  ladder->confettiParticles = confetti;
  return root;
}

}  // namespace

// This passes the builder on without running it. The name is derived from the same PanelType value
// that is registered, so the two must be changed together.
void RegisterTournamentTemplate() {
  RegisterMenuPanel(MenuPanelName(PanelType::TournmentSelection), PanelType::TournmentSelection, BuildTournamentPanel);
}

}  // namespace content

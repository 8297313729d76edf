// The name entry: a question, a one-line field for up to 16 characters, and Save.
#include "content/art/Palette.h"
#include "content/menu/PlayerPanels.h"
#include "content/ui/UiKit.h"
#include "data/PlayerName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/InputField.h"
#include "frontend/NameChangerPanel.h"

namespace content {

namespace {
using engine::Vector2;
namespace pal = palette;
namespace ui = uikit;

// Builds the name-entry panel: a card with a question, a hint, an input field and a save button,
// hung under a root that leaves the top bar free. The sizes that shape the card come from one
// constant layout. The builder gives the field and the button to NameChangerPanel, which is left
// to read the name and react to the save; nothing is connected or checked here beyond the field's
// length limit.
struct NameLayout {
  Vector2 card{1140, 640};
  Vector2 field{860, 130};
  float fieldFont = 64.f;
  Vector2 saveButton{420, 116};
};
constexpr NameLayout kLayout{};
inline constexpr engine::Color kHint = engine::Rgb(0x7C8699);
}  // namespace

engine::GameObject* BuildNameChangerPanel() {
  engine::GameObject* root = engine::GameObject::Create("NameChangerPanel");
  engine::RectTransform::Of(root)->Stretch(0, 0, 0, 130);
  auto* panel = root->AddComponent<NameChangerPanel>();
  engine::GameObject* card = ui::Element("Card", root->transform(), ui::kCentre, ui::kCentre, {0, 0}, kLayout.card);
  ui::Panel(card, pal::PanelDark, 40.f);
  engine::Transform* c = card->transform();

  engine::GameObject* title = ui::Element("Title", c, ui::kTop, ui::kTop, {0, -40}, {1040, 110});
  ui::Label("Text", title->transform(), "WHAT'S YOUR NAME?", 84.f, pal::Accent);
  engine::GameObject* hint = ui::Element("Hint", c, ui::kTop, ui::kTop, {0, -150}, {1040, 60});
  ui::Label("Text", hint->transform(), "It is shown on the scoreboard of your matches.", 38.f, pal::TextLight);

  // On the 640-high card the field spans 265 to 395 from the top, between the hint, which ends at
  // 210, and the button, which starts at 474.
  engine::GameObject* fieldObject = ui::Element("NameField", c, ui::kCentre, ui::kCentre, {0, -10}, kLayout.field);
  ui::Panel(fieldObject, pal::PanelLight, 22.f);
  auto* field = fieldObject->AddComponent<engine::InputField>();
  // The limit comes from PlayerName, so the field and the name's own rule cannot drift apart; it
  // counts code points, not bytes.
  field->characterLimit = PlayerName::kMaxCodePoints;
  engine::GameObject* textArea = engine::GameObject::Create("TextArea", fieldObject->transform());
  // Insets of 36 keep the text off the field's rounded ends, leaving 860 - 72 = 788 units for it.
  engine::RectTransform::Of(textArea)->Stretch(36, 0, 36, 0);
  field->textComponent = ui::Label("Text", textArea->transform(), "", kLayout.fieldFont, pal::TextDark,
                                   engine::TextAnchor::MiddleLeft);
  // The placeholder shares the typed text's area and alignment, so both start at the same left
  // edge.
  field->placeholder = ui::Label("Placeholder", textArea->transform(), "Type your name", 48.f, kHint,
                                 engine::TextAnchor::MiddleLeft);
  panel->playerName = field;

  panel->saveBtn = ui::TextButton("SaveButton", c, {0.5f, 0.f}, {0.5f, 0.f}, {0, 50}, kLayout.saveButton, "SAVE",
                                  pal::AccentBlue, pal::TextLight, 56.f);
  return root;
}

}  // namespace content

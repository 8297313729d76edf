// The settings panel: a popup card with the volumes, the picture quality, two sliders kept for
// later, and the three web links.
#include "content/art/PlayerPanelIcons.h"
#include "content/art/Palette.h"
#include "content/menu/PlayerPanels.h"
#include "content/ui/UiKit.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frontend/SettingPanel.h"

namespace content {

namespace {

using engine::Vector2;
namespace pal = palette;
namespace ui = uikit;

// Builds the settings popup as a tree of UI objects and wires its controls into the SettingPanel
// component on the root. BuildSettingsPanel works down the card: Row lays out a label and hands
// back its transform, then VolumeSlider or QualityButton hangs the control on the right of that
// row. The pointers to the finished controls go into the panel's fields, and no click or change
// handlers are attached here. Sizes come from one layout constant and the rest are offsets counted
// from it, so a change of size can move several rows at once.
struct SettingsLayout {
  Vector2 popup{1320, 880};
  float titleFont = 84.f;
  float labelFont = 42.f;
  float rowHeight = 96.f;
  // The row is 1320 - 120 = 1200 wide and its control takes the rightmost 670 (640 plus the inset
  // of 30), so a label has 530 before it would run under the control.
  float labelWidth = 440.f;
  Vector2 slider{640, 22};
  // Three of these with two gaps of 20 come to 640, the slider's width, so the buttons and the
  // sliders share their left and right edges.
  Vector2 qualityButton{200, 120};
  // Three of these with two gaps of 40 take 1160 of the 1200 wide strip. A wider button or longer
  // gap soon pushes the outer two past its ends.
  Vector2 linkButton{360, 90};
  float linkFont = 34.f;
};
constexpr SettingsLayout kLayout{};

inline constexpr engine::Color kSelectedFace = engine::Rgb(0xF28C28);
// The two unselected colours paint the buttons when they are built and are also given to the panel
// for later repainting, so both uses must keep the same values.
inline constexpr engine::Color kUnselectedFace = engine::Rgb(0x3A4356);
inline constexpr engine::Color kUnselectedMark = engine::Rgb(0xB9C0CB);
inline constexpr engine::Color kTrack = engine::Rgb(0x0B1224, 0.9f);

// A row of the card: its label at the left, and the object that holds the row's control.
engine::Transform* Row(engine::Transform* card, const char* name, const char* label, float y) {
  engine::GameObject* row = ui::Element(name, card, ui::kTop, ui::kTop, {0, y}, {kLayout.popup.x - 120, kLayout.rowHeight});
  engine::GameObject* text = ui::Element("Label", row->transform(), ui::kLeft, ui::kLeft, {0, 0}, {kLayout.labelWidth, kLayout.rowHeight});
  ui::Label("Text", text->transform(), label, kLayout.labelFont, pal::TextLight, engine::TextAnchor::MiddleLeft);
  return row->transform();
}

// A 0..1 slider: a dark track, a coloured fill up to the value and a round handle.
engine::Slider* VolumeSlider(engine::Transform* row, float value, const engine::Color& fill) {
  engine::GameObject* go = ui::Element("Slider", row, ui::kRight, ui::kRight, {-30, 0}, kLayout.slider);
  ui::Panel(go, kTrack, kLayout.slider.y * 0.5f);
  auto* slider = go->AddComponent<engine::Slider>();
  engine::GameObject* fillArea = engine::GameObject::Create("Fill", go->transform());
  engine::RectTransform::Of(fillArea)->Stretch();
  // The fill covers the track, so it ignores the pointer and lets presses through to the track
  // beneath.
  ui::Panel(fillArea, fill, kLayout.slider.y * 0.5f)->raycastTarget = false;
  slider->fillRect = engine::RectTransform::Of(fillArea);
  // The size of 60 with a corner radius of 30 makes the knob a circle. It is taller than the 22
  // high track, which gives the finger more to hold.
  engine::GameObject* handle = ui::Element("Handle", go->transform(), ui::kLeft, ui::kCentre, {0, 0}, {60, 60});
  auto* knob = ui::Panel(handle, pal::TextLight, 30.f);
  slider->handleRect = engine::RectTransform::Of(handle);
  slider->targetGraphic = knob;
  // The value is set after both rects are assigned, and without a notification, so building the
  // panel does not count as the player moving a slider.
  slider->SetValueWithoutNotify(value);
  return slider;
}

// A quality button: its face (background) and its signal bars (foreground), with a caption.
engine::Button* QualityButton(engine::Transform* row, const char* name, const char* caption, int level, float x,
                              SelectionImages& images) {
  // Each button starts in the unselected colours, and no level is marked as chosen here. The face
  // and the bars are written into the caller's SelectionImages so the panel can recolour them.
  engine::GameObject* go = ui::Element(name, row, ui::kRight, ui::kRight, {x, 0}, kLayout.qualityButton);
  images.BGImage = ui::Panel(go, kUnselectedFace, 24.f);
  auto* button = go->AddComponent<engine::Button>();
  engine::GameObject* bars = ui::Element("Bars", go->transform(), ui::kTop, ui::kTop, {0, -10}, {60, 60});
  auto* mark = bars->AddComponent<engine::Image>();
  // Levels count from 0 but the icon names count from 1: LOW is level 0 and loads the prefix
  // followed by 1, HIGH is level 2 and loads the prefix followed by 3.
  mark->sprite = engine::Resources::Load<engine::Sprite>(art::kQualityIconPrefix + std::to_string(level + 1));
  mark->color = kUnselectedMark;
  mark->raycastTarget = false;
  images.FGImage = mark;
  engine::GameObject* text = ui::Element("Caption", go->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 8}, {190, 44});
  ui::Label("Text", text->transform(), caption, 32.f, pal::TextLight);
  return button;
}

}  // namespace

engine::GameObject* BuildSettingsPanel() {
  engine::GameObject* root = engine::GameObject::Create("SettingsPanel");
  engine::RectTransform::Of(root)->Stretch(0, 0, 0, 130);
  auto* panel = root->AddComponent<SettingPanel>();

  engine::GameObject* popup = ui::Element("PopUp", root->transform(), ui::kCentre, ui::kCentre, {0, -10}, kLayout.popup);
  ui::Panel(popup, pal::PanelDark, 40.f);
  // Scaled in by the panel each time it is shown.
  popup->transform()->set_localScale(engine::Vector3(0.f));
  panel->settingPopUp = popup->transform();
  engine::Transform* card = popup->transform();
  engine::GameObject* title = ui::Element("Title", card, ui::kTop, ui::kTop, {0, -24}, {1000, 110});
  ui::Label("Text", title->transform(), "SETTINGS", kLayout.titleFont, pal::Accent);

  // Offsets run downwards from the card's top edge. Each later row lowers y inside its own call,
  // giving -150, -254, -358 and -462, so moving or removing one of these statements shifts the
  // rows after it.
  float y = -150.f;
  const float step = kLayout.rowHeight + 8.f;
  panel->musicSlider = VolumeSlider(Row(card, "Music", "MUSIC", y), 1.f, pal::Accent);
  panel->sfxSlider = VolumeSlider(Row(card, "Effects", "SOUND EFFECTS", y -= step), 1.f, pal::Accent);
  panel->sensitivitySlider = VolumeSlider(Row(card, "Sensitivity", "SENSITIVITY", y -= step), 0.5f, pal::AccentBlue);
  panel->vibrationSlider = VolumeSlider(Row(card, "Vibration", "VIBRATION", y -= step), 0.5f, pal::AccentBlue);

  // The extra 24 matches how much taller a quality button (120) is than a row (96). The row lands
  // at -590 and its buttons reach from -578 to -698, clear of the vibration row that ends at -558.
  engine::Transform* quality = Row(card, "Quality", "GRAPHICS", y -= step + 24.f);
  // The list must have its three entries before the calls below, which write through references to
  // them. An entry's index is the level passed to QualityButton.
  panel->btnImgs.resize(3);
  // Buttons are placed from the right edge inwards: HIGH at -30, MEDIUM at -250 and LOW at -470,
  // so they read LOW, MEDIUM, HIGH from the left.
  const float gap = kLayout.qualityButton.x + 20.f;
  panel->highBtn = QualityButton(quality, "HighButton", "HIGH", 2, -30.f, panel->btnImgs[2]);
  panel->mediumBtn = QualityButton(quality, "MediumButton", "MEDIUM", 1, -30.f - gap, panel->btnImgs[1]);
  panel->lowBtn = QualityButton(quality, "LowButton", "LOW", 0, -30.f - 2 * gap, panel->btnImgs[0]);
  // Both pairs give the face colour first and the colour of the bars second.
  panel->selectedColor = {kSelectedFace, pal::TextLight};
  panel->unselectedColor = {kUnselectedFace, kUnselectedMark};

  engine::GameObject* links = ui::Element("Links", card, {0.5f, 0.f}, {0.5f, 0.f}, {0, 50}, {kLayout.popup.x - 120, kLayout.linkButton.y});
  const float linkGap = kLayout.linkButton.x + 40.f;
  auto link = [&](const char* name, const char* caption, float x) {
    engine::Button* button = ui::TextButton(name, links->transform(), ui::kCentre, ui::kCentre, {x, 0}, kLayout.linkButton,
                                            caption, pal::ButtonFace, pal::TextLight, kLayout.linkFont);
    // The caption fades while the settings give the button no link.
    button->targetGraphic = button->GetComponentInChildren<engine::Text>();
    button->disabledColor = engine::Color(0.6f, 0.6f, 0.6f, 0.4f);
    return button;
  };
  panel->privacyPolicy = link("PrivacyPolicy", "PRIVACY POLICY", -linkGap);
  panel->termsConditionBtn = link("Terms", "TERMS OF USE", 0.f);
  panel->customerSupport = link("Support", "SUPPORT", linkGap);
  return root;
}

}  // namespace content

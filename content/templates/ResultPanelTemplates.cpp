// The two result panels of a match: a title, the character's preview, XP and rating, Continue.
#include "content/Match.h"
#include "content/art/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "data/PlayerProfileManager.h"
#include "match/MatchLinks.h"
#include "data/RuntimeVariables.h"
#include "match/WinPanel.h"

namespace content {

namespace {

using engine::Vector2;
namespace pal = palette;
namespace ui = uikit;

// Sizes for both result panels, in canvas units. The preview is square, and its width also sets
// where the column of values begins.
struct ResultLayout {
  Vector2 card{1100, 820};
  float preview = 512.f;
  float titleFont = 110.f;
  float labelFont = 40.f;
  float valueFont = 72.f;
  Vector2 button{420, 110};
};
constexpr ResultLayout kLayout{};
constexpr const char* kResultCharacter = "Match/ResultCharacter";
constexpr const char* kPreviewController = "Animators/ResultPreviewController";

// The player's character for the result preview: the profile's character model under a root,
// with the animator on the model (the first child), where the panel looks for it.
engine::GameObject* BuildResultCharacter() {
  // The root is returned even when there is no profile, no current player or no model; it then has
  // no child, so code that looks for the animator must allow for that.
  engine::GameObject* root = engine::GameObject::Create("ResultCharacter");
  RuntimeVariables* vars = RuntimeVariables::Instance();
  // The index picks the avatar while the model comes from the profile, so both must stand for the
  // same character for the animation to fit its bones.
  const int index = MatchLinks::LastCharacterSelected();
  PlayerProfileManager* profiles = PlayerProfileManager::Instance();
  auto body = profiles && profiles->CurrentPlayerInfo ? profiles->CurrentPlayerInfo->playerObject : nullptr;
  engine::GameObject* made = body ? engine::Instantiate(*body, root->transform()) : nullptr;
  if (!made) return root;
  auto* animator = made->AddComponent<engine::Animator>();
  // Without RuntimeVariables the model still gets its controller, just no avatar.
  if (vars) animator->set_avatar(vars->GetSelectedAvatar(index));
  animator->set_runtimeAnimatorController(engine::Resources::Load<engine::AnimatorController>(kPreviewController));
  return root;
}

// Builds either panel from one layout; the type changes only the object's name, the title with its
// colour, and the winType passed on to the component. Text for any type other than WinPanel is
// that of a loss.
engine::GameObject* BuildResultPanel(WinPanel::WinType type) {
  const bool won = type == WinPanel::WinType::WinPanel;
  engine::GameObject* root = engine::GameObject::Create(won ? "WinPanel" : "LosePanel");
  engine::RectTransform::Of(root)->Stretch();
  // Made before the card so that it lies behind it, dimming the whole screen.
  engine::GameObject* dim = engine::GameObject::Create("Backdrop", root->transform());
  engine::RectTransform::Of(dim)->Stretch();
  ui::Panel(dim, pal::Dim, 0.f);
  auto* panel = root->AddComponent<WinPanel>();
  panel->winType = type;
  panel->animatorController = engine::Resources::Load<engine::AnimatorController>(kPreviewController);

  engine::GameObject* card = ui::Element("Card", root->transform(), ui::kCentre, ui::kCentre, {0, 0}, kLayout.card);
  ui::Panel(card, pal::PanelDark, 36.f);
  engine::Transform* c = card->transform();
  engine::GameObject* title = ui::Element("Title", c, ui::kTop, ui::kTop, {0, -30}, {1000, 130});
  ui::Label("Text", title->transform(), won ? "YOU WIN" : "YOU LOSE", kLayout.titleFont, won ? pal::Accent : pal::TextLight);

  // Centred 10 units below the card's middle, the 512-unit preview reaches up to 656 of 820, just
  // under the title, whose box ends at 660.
  engine::GameObject* image = ui::Element("PlayerImage", c, ui::kLeft, ui::kLeft, {40, -10}, Vector2(kLayout.preview));
  panel->playerImage = image->AddComponent<engine::RawImage>();

  // Margin, preview, margin: 40 + 512 + 40 = 592. The 420-unit boxes then end at 1012 of the
  // card's 1100.
  const float valuesX = 40.f + kLayout.preview + 40.f;
  // Adds a caption and, 50 units lower, an empty value, and returns only the value's text for the
  // panel to fill. The caption's object gets the suffix "Label", so the plain name finds the
  // value.
  auto value = [&](const char* name, const char* label, float y) {
    engine::GameObject* l = ui::Element(std::string(name) + "Label", c, ui::kLeft, ui::kLeft, {valuesX, y + 50}, {420, 60});
    ui::Label("Text", l->transform(), label, kLayout.labelFont, pal::TextLight, engine::TextAnchor::MiddleLeft);
    engine::GameObject* v = ui::Element(name, c, ui::kLeft, ui::kLeft, {valuesX, y}, {420, 90});
    return ui::Label("Text", v->transform(), "", kLayout.valueFont, pal::Accent, engine::TextAnchor::MiddleLeft);
  };
  panel->xpTxt = value("XP", "XP", 90.f);
  panel->koraRating = value("Rating", "RATING", -90.f);
  panel->continueBtn = ui::TextButton("ContinueButton", c, {0.5f, 0.f}, {0.5f, 0.f}, {0, 40}, kLayout.button, "CONTINUE",
                                      pal::AccentBlue, pal::TextLight);
  return root;
}

}  // namespace

// Both panels share one builder that needs a type, so each is registered through a small lambda
// that supplies it.
void RegisterResultPanelTemplates() {
  engine::Resources::RegisterTemplate(kResultCharacter, BuildResultCharacter);
  // Makes the same checks as BuildResultCharacter, but ahead of the load: that builder would
  // otherwise yield a bare root, which is not null and would pass for a model. They run at each
  // call, so a profile set after registration counts.
  WinPanel::previewModelHook = []() -> std::shared_ptr<engine::Template> {
    // No character model: no preview, as the panel reports.
    PlayerProfileManager* profiles = PlayerProfileManager::Instance();
    if (!profiles || !profiles->CurrentPlayerInfo || !profiles->CurrentPlayerInfo->playerObject) return nullptr;
    return engine::Resources::Load<engine::Template>(kResultCharacter);
  };
  engine::Resources::RegisterTemplate(kWinPanelTemplate, [] { return BuildResultPanel(WinPanel::WinType::WinPanel); });
  engine::Resources::RegisterTemplate(kLosePanelTemplate, [] { return BuildResultPanel(WinPanel::WinType::LosePanel); });
}

}  // namespace content

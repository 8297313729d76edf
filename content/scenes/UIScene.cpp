// The "UIScene" menu, as a placeholder until the front end exists: one button that starts a new
// match. Like the real menu, it adds the "Env" backdrop itself.
#include "content/Content.h"
#include "content/Match.h"
#include "content/art/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "match/MatchLinks.h"
#include "match/RuntimeVariables.h"

namespace content {

namespace {

namespace pal = palette;
constexpr const char* kCharacterList = "MeshWithAvatar";
namespace ui = uikit;

void StartNewMatch() {
  PrepareQuickMatch();
  engine::SceneManager::LoadScene(kGamePlayScene);
  engine::SceneManager::LoadScene(kEnvScene, engine::LoadSceneMode::Additive);
}

void BuildUIScene() {
  engine::GameObject* root = ui::CanvasRoot("MenuCanvas", 0);
  engine::GameObject* card = ui::Element("Card", root->transform(), ui::kCentre, ui::kCentre, {0, 0}, {900, 460});
  ui::Panel(card, pal::PanelDark, 36.f);
  engine::GameObject* title = ui::Element("Title", card->transform(), ui::kTop, ui::kTop, {0, -40}, {820, 140});
  ui::Label("Text", title->transform(), "PICKLEBALL", 110.f, pal::Accent);
  engine::Button* play = ui::TextButton("PlayButton", card->transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 60}, {480, 130},
                                        "PLAY MATCH", pal::AccentBlue, pal::TextLight, 56.f);
  play->onClick.AddListener([] { StartNewMatch(); });
  engine::SceneManager::LoadScene(kEnvScene, engine::LoadSceneMode::Additive);
}

}  // namespace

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
  if (characters > 1) {
    const int draw = engine::Random::Range(0, characters - 1);
    vars->aiSelectedNum = draw >= own ? draw + 1 : draw;
  }
  if (!vars->randomNames.empty()) vars->GetRandomName();
}

void RegisterUIScene() { engine::SceneManager::Register(kUIScene, BuildUIScene); }

}  // namespace content

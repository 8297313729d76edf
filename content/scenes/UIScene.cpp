// The "UIScene" menu, as a placeholder until the front end exists: one button that starts a new
// match. Like the real menu, it adds the "Env" backdrop itself.
#include "content/Content.h"
#include "content/Match.h"
#include "content/art/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "match/RuntimeVariables.h"

namespace content {

namespace {

namespace pal = palette;
namespace ui = uikit;

// A new match from a clean state: scores 0, not started, the guide shown again.
void StartNewMatch() {
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) {
    vars->ResetGameStatus();
    vars->isUIShown = false;
  }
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

void RegisterUIScene() { engine::SceneManager::Register(kUIScene, BuildUIScene); }

}  // namespace content

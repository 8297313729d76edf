/*
 * Fills the result panel, runs its character preview and handles the way out. Enabling writes the
 * profile's numbers; Start wires Continue and launches a routine that films the model with its own
 * camera into a texture shown by playerImage. Disabling or destroying the panel tears that preview
 * down. Continue records the result for a running tournament in RuntimeVariables, then loads the
 * menu.
 */
#include "match/WinPanel.h"

#include <fmt/format.h>

#include "data/PlayerProfileManager.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "match/MatchLinks.h"
#include "match/MatchServices.h"
#include "data/RuntimeVariables.h"

std::function<std::shared_ptr<engine::Template>()> WinPanel::previewModelHook;

namespace {
// The hook is static and outlives any panel, so a reset must drop it or the next run would call
// the old run's function.
const bool g_reset = engine::Run::OnReset([] { WinPanel::previewModelHook = nullptr; });
}  // namespace

void WinPanel::SetXP(int xp) {
  if (xpTxt) xpTxt->set_text(std::to_string(xp));
}

void WinPanel::SetKoraRating(float rating) {
  if (koraRating) koraRating->set_text(fmt::format("{}", rating));
}

void WinPanel::OnEnable() {
  (void)g_reset;
  PlayerProfile* profile = MatchServices::CurrentProfile();
  // Without a profile or its stats, both texts keep what they showed before.
  if (profile && profile->Stats()) {
    SetXP(profile->Stats()->XP());
    SetKoraRating(profile->Stats()->KoraRating());
  }
}

void WinPanel::Start() {
  if (!wired_ && continueBtn) {
    wired_ = true;
    continueBtn->onClick.AddListener([this] { ContinueBtnReference(); });
  }
  StartCoroutine(PreviewRoutine());
}

// A set hook decides alone: if it returns null there is no fallback to the profile's model.
std::shared_ptr<engine::Template> WinPanel::PreviewModel() const {
  if (previewModelHook) return previewModelHook();
  PlayerProfileManager* profiles = PlayerProfileManager::Instance();
  return profiles && profiles->CurrentPlayerInfo ? profiles->CurrentPlayerInfo->playerObject : nullptr;
}

engine::Routine WinPanel::PreviewRoutine() {
  // Nothing is built until the frame's end, so a panel disabled before then leaves no preview to
  // remove.
  co_await engine::EndOfFrame();
  RuntimeVariables* vars = RuntimeVariables::Instance();
  // The selection counts from 0 and the layer names from 1: selection 0, or no RuntimeVariables,
  // gives Character_1.
  const int characterLayerNumber = (vars ? vars->currentCharacterSelected : 0) + 1;

  // One texture joins the two halves: the camera below draws into it and playerImage shows it.
  characterRenderTexture = std::make_shared<engine::RenderTexture>(renderTextureWidth, renderTextureHeight, kDepthBits);
  if (playerImage) playerImage->texture = characterRenderTexture;

  engine::GameObject* cameraObject = engine::GameObject::Create("CharacterPreviewCamera");
  if (characterSpawnPoint)
    cameraObject->transform()->LookAt(characterSpawnPoint->position() + engine::math::Up);
  // Moved without turning again: it keeps the look direction it had from the origin.
  cameraObject->transform()->set_position(cameraOffset);
  previewCamera = cameraObject->AddComponent<engine::Camera>();
  previewCamera->targetTexture = characterRenderTexture;
  const std::string layerName = fmt::format("Character_{}", characterLayerNumber);
  // The index becomes a single bit of the mask: layer 8 gives 256, so the camera draws that layer
  // and no other.
  const int layer = engine::LayerMask::NameToLayer(layerName);
  // Without the layer the preview stays empty rather than drawing a wrong one.
  previewCamera->cullingMask = layer >= 0 && layer < 32 ? (1u << layer) : 0u;
  previewCamera->backgroundColor = engine::Color{0.f, 0.f, 0.f, 0.f};
  previewCamera->fieldOfView = kPreviewFieldOfView;

  auto model = PreviewModel();
  if (!model) {
    // The camera and texture already exist at this point and stay until CleanUp.
    engine::Log::Warning("No character prefab found for current player");
    co_return;
  }
  if (!characterSpawnPoint) {
    // Reached only when the scene sets no spawn point; the LookAt above was then skipped too, so
    // the camera keeps the direction it was created with.
    engine::GameObject* spawn = engine::GameObject::Create("CharacterSpawnPoint");
    spawn->transform()->set_rotation(engine::math::Euler(0.f, kSpawnYaw, 0.f));
    characterSpawnPoint = spawn->transform();
  }
  engine::GameObject* made = engine::Instantiate(*model, characterSpawnPoint->position(), characterSpawnPoint->rotation());
  // Stored at once, so that CleanUp can find the model from here on.
  currentCharacterInstance = made;
  if (!made) co_return;
  made->transform()->set_localScale(engine::Vector3(1.f));
  // The Animator is looked for on the first child, not on the root. The controller goes in before
  // the trigger, because the trigger is one of the controller's parameters.
  if (made->transform()->childCount() > 0)
    if (auto* animator = made->transform()->GetChild(0)->gameObject()->GetComponent<engine::Animator>()) {
      if (animatorController) animator->set_runtimeAnimatorController(animatorController);
      animator->SetTrigger(winType == WinType::LosePanel ? "isLose" : "isWin");
    }
  // The preview camera draws by layer, so the children must change layer as well as the root.
  if (layer >= 0)
    made->SetLayerRecursively(layer);
  else
    engine::Log::Error(fmt::format("Layer 'Character_{}' not found. Please create it in Tags and Layers.", characterLayerNumber));
}

// Runs from both OnDisable and OnDestroy. The references are cleared at the end, so a second pass
// finds nothing to destroy. Stopping the routines comes first, or one still waiting could build a
// new preview after the teardown.
void WinPanel::CleanUp() {
  StopAllCoroutines();
  // Hidden now, gone at the frame's end: this may run while the scene itself is being unloaded.
  if (engine::GameObject* model = currentCharacterInstance.get()) {
    model->SetActive(false);
    engine::Destroy(model);
  }
  if (previewCamera) {
    previewCamera->gameObject()->SetActive(false);
    engine::Destroy(previewCamera->gameObject());
  }
  if (characterRenderTexture) characterRenderTexture->Release();
  // Cleared only if the image still shows this texture; one assigned by other code stays.
  if (playerImage && playerImage->texture == characterRenderTexture) playerImage->texture.reset();
  characterRenderTexture.reset();
  currentCharacterInstance.reset();
  previewCamera.reset();
}

void WinPanel::OnDisable() { CleanUp(); }
void WinPanel::OnDestroy() { CleanUp(); }

void WinPanel::ContinueBtnReference() {
  // A second press before the menu loads would load it twice and move a tournament on twice.
  if (continued_) return;
  continued_ = true;
  if (continueBtn) continueBtn->interactable = false;
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (winType == WinType::LosePanel) {
    // Deactivating the panel brings on OnDisable, which removes the preview before the menu load
    // is asked for.
    gameObject()->SetActive(false);
    if (vars) {
      // A loss ends the tournament: no longer running, no win to report, round back to 0.
      vars->isTournament = false;
      vars->t_playerMatchWin = false;
      vars->tourn_Round = 0;
    }
  } else if (vars && vars->isTournament) {
    // A tournament win moves the round on, say from 1 to 2. A win in a single match changes none
    // of these fields.
    vars->t_playerMatchWin = true;
    vars->tourn_Round += 1;
  }
  engine::SceneManager::LoadScene(kMenuScene);
  MatchLinks::PlayMenuMusicWithFade();
  if (vars) vars->ResetGameStatus();
}

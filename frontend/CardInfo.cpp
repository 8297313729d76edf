#include "frontend/CardInfo.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/GameDataAccessor.h"
#include "data/PlayerProfileManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "data/RuntimeVariables.h"
#include "rally/GameActions.h"

int CardInfo::cardCount = 0;
engine::Ref<CardInfo> CardInfo::currentlySelectedCard;

namespace {
const bool g_reset = engine::Run::OnReset([] {
  CardInfo::cardCount = 0;
  CardInfo::currentlySelectedCard.reset();
});

// Moves a bar to its value over the card's fill time; the tween dies with the bar.
void TweenSlider(engine::Slider* slider, float to) {
  if (!slider) return;
  engine::Ref<engine::Slider> bar = slider;
  engine::Tweens::To([bar] { return bar ? bar->value() : 0.f; },
                     [bar](float v) {
                       if (bar) bar->set_value(v);
                     },
                     to, CardInfo::kSliderDuration, slider);
}
}  // namespace

void CardInfo::LockCameraRotation::LateUpdate() {
  const engine::Quaternion now = transform()->rotation();
  const float dot = now.x * targetRotation.x + now.y * targetRotation.y + now.z * targetRotation.z + now.w * targetRotation.w;
  if (dot > 0.999999f) return;
  transform()->set_rotation(targetRotation);
}

void CardInfo::Awake() {
  (void)g_reset;
  // The carousel lays cards out before their first frame, so the rectangle is taken at once.
  if (!thisRectTransform) thisRectTransform = GetComponent<engine::RectTransform>();
}

void CardInfo::OnEnable() {
  if (engine::Camera* camera = renderCamera.get()) camera->gameObject()->SetActive(true);
  if (engine::GameObject* model = playerChar.get()) model->SetActive(true);
}

void CardInfo::OnDisable() {
  if (engine::Camera* camera = renderCamera.get()) camera->gameObject()->SetActive(false);
  if (engine::GameObject* model = playerChar.get()) model->SetActive(false);
}

void CardInfo::Start() {
  thisRectTransform = GetComponent<engine::RectTransform>();
  if (!bound_ && selectedBtn) {
    bound_ = true;
    selectedBtn->onClick.AddListener([this] { SelectCard(); });
  }
}

void CardInfo::SetCardInfo(const std::shared_ptr<PlayerInfo>& info) {
  if (!info) return;
  const int n = cardCount;
  if (playerName) playerName->set_text(info->playerName);
  if (powerScore) powerScore->set_text(std::to_string(info->powerScore));

  renderTexture = std::make_shared<engine::RenderTexture>(kTextureSize, kTextureSize, kTextureDepthBits);
  renderTexture->name = fmt::format("CharacterCard_{}", n);
  if (characterImage) characterImage->texture = renderTexture;

  // At the scene's root, not under the card: the card's scale and fades must not reach it.
  engine::GameObject* cameraObject = engine::GameObject::Create(fmt::format("RenderCamera_{}", n));
  const engine::Quaternion pitch = engine::math::Euler(kCameraPitch, 0.f, 0.f);
  cameraObject->transform()->set_position(kCameraPosition);
  cameraObject->transform()->set_rotation(pitch);
  engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
  camera->targetTexture = renderTexture;
  camera->backgroundColor = engine::colors::Clear;
  camera->fieldOfView = kCameraFieldOfView;
  cameraObject->AddComponent<LockCameraRotation>()->targetRotation = pitch;
  renderCamera = camera;
  if (!isActiveAndEnabled()) cameraObject->SetActive(false);

  const int layerNumber = n + 1;
  const int layer = engine::LayerMask::NameToLayer(fmt::format("Character_{}", layerNumber));
  if (layer < 0)
    engine::Log::Error(fmt::format("Layer 'Character_{}' not found. Please create it in Tags and Layers.", layerNumber));
  // Without its layer the card shows nothing: a model left on its own layers would stand in
  // the menu's view at the origin.
  camera->cullingMask = engine::LayerMask::Bit(layer);
  if (layer >= 0 && info->playerObject) {
    engine::GameObject* model = engine::Instantiate(*info->playerObject, engine::Vector3(0.f), rotation);
    if (model) {
      model->SetLayerRecursively(layer);
      if (!isActiveAndEnabled()) model->SetActive(false);
      model->transform()->set_localScale(engine::Vector3(kModelScale));
      playerChar = model;
    }
  }
  cardCount = n + 1;

  TweenSlider(speedSlider, info->speedValue);
  TweenSlider(staminaSlider, info->staminaValue);
  // The power bar shows the shot score, as the shot bar does.
  TweenSlider(powerValue, info->scoreShot);
  TweenSlider(shotScoreSlider, info->scoreShot);
}

void CardInfo::SetStars(int count) {
  const int total = static_cast<int>(stars.size());
  for (int i = 0; i < total; ++i) {
    engine::Image* star = stars[static_cast<size_t>(i)].get();
    if (!star) continue;
    if (i < count) {
      // One star alone takes the gradient's start.
      const float t = total > 1 ? static_cast<float>(i) / static_cast<float>(total - 1) : 0.f;
      star->color = starGradient.Evaluate(engine::math::Clamp01(t));
    } else {
      star->color = engine::colors::White;
    }
  }
}

void CardInfo::SetButtonState(bool selected) {
  if (!selectedBtn || !btnText) return;
  engine::Transform* button = selectedBtn->transform();
  if (button->childCount() > 1) button->GetChild(1)->gameObject()->SetActive(!selected);
  if (button->childCount() > 0) button->GetChild(0)->gameObject()->SetActive(selected);
  btnText->set_text(selected ? "Selected" : "Select");
}

void CardInfo::SelectCard() {
  if (CardInfo* previous = currentlySelectedCard.get(); previous && previous != this) previous->Deselect();
  RuntimeVariables* vars = RuntimeVariables::Instance();
  const int character = vars ? vars->currentCharacterSelected : 0;
  // The owned character changes now, so that whoever hears of the choice (the comparison, and
  // later the result panel) sees the new one.
  if (PlayerProfileManager* profiles = PlayerProfileManager::Instance()) profiles->LoadCurrentPlayerInfo(character);
  GameActions::CharacterSelected(character);
  currentlySelectedCard = this;
  SetButtonState(true);
  // Only the character: the profile's name is the player's own, typed in the name entry.
  if (const auto& record = GameDataAccessor::gameData) {
    record->lastCharacterSelected = character;
    if (GameDataAccessor* accessor = GameDataAccessor::Instance()) accessor->SaveGameData();
  }
}

void CardInfo::OnDestroy() {
  if (released_) return;
  released_ = true;
  if (renderTexture) renderTexture->Release();
  if (characterImage && characterImage->texture == renderTexture) characterImage->texture.reset();
  renderTexture.reset();
  if (engine::Camera* camera = renderCamera.get()) engine::Destroy(camera->gameObject());
  if (engine::GameObject* model = playerChar.get()) engine::Destroy(model);
  renderCamera.reset();
  playerChar.reset();
  cardCount = std::max(0, cardCount - 1);
}

#pragma once
#include <memory>
#include <vector>

#include "data/PlayerInfo.h"
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Gradient.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// A large character card of the carousel: name, power, stat bars, stars and the character
// itself, live in 3D. The card's model stands at the scene's origin on a layer of its own, seen
// only by the card's own camera, which draws into the texture the card shows.
class CardInfo : public engine::Behaviour {
 public:
  // Keeps a camera pointing the way it was set up, whatever moves it during the frame.
  class LockCameraRotation : public engine::Behaviour {
   public:
    engine::Quaternion targetRotation = engine::math::Identity;
    void LateUpdate() override;
  };

  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Text> powerScore;
  // Child 0 is the "selected" look, child 1 the "unselected" one.
  engine::Ref<engine::Button> selectedBtn;
  engine::Ref<engine::Text> btnText;
  engine::Ref<engine::Slider> speedSlider;
  engine::Ref<engine::Slider> powerValue;
  engine::Ref<engine::Slider> staminaSlider;
  engine::Ref<engine::Slider> shotScoreSlider;
  engine::Ref<engine::RawImage> characterImage;
  std::shared_ptr<engine::RenderTexture> renderTexture;
  engine::Ref<engine::Camera> renderCamera;
  engine::Ref<engine::GameObject> playerChar;
  // Cards made since the panel last reset the count; numbers the cameras and layers.
  static int cardCount;
  // The model's rotation, facing the card's camera.
  engine::Quaternion rotation = engine::math::Euler(0.f, 180.f, 0.f);
  engine::Ref<engine::Image> highlighter;
  std::vector<engine::Ref<engine::Image>> stars;
  engine::Gradient starGradient;
  // The card that reads "Selected".
  static engine::Ref<CardInfo> currentlySelectedCard;
  engine::Ref<engine::RectTransform> thisRectTransform;

  static constexpr int kTextureSize = 512;
  static constexpr int kTextureDepthBits = 16;
  static constexpr float kCameraFieldOfView = 22.f;
  static constexpr float kCameraPitch = 3.f;
  static constexpr float kModelScale = 2.f;
  static constexpr float kSliderDuration = 0.5f;
  static inline const engine::Vector3 kCameraPosition{0.f, 2.6f, -20.f};

  // Fills the card from a character's data and makes its texture, camera and model.
  void SetCardInfo(const std::shared_ptr<PlayerInfo>& info);
  // Colours the first count stars along the gradient; the rest are white.
  void SetStars(int count);
  // Makes the carousel's centred character the player's choice and saves it.
  void SelectCard();
  void SelectCardExternally() { SelectCard(); }
  void Deselect() { SetButtonState(false); }
  void SetButtonState(bool selected);

  void Awake() override;
  // The card's camera and model live only while the card is shown.
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool bound_ = false;
  bool released_ = false;
};

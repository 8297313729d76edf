#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace engine {
class AnimatorController;
class Camera;
class RenderTexture;
}  // namespace engine

// The result screen of a match: the player's XP and rating, a live 3D preview of the player's
// character in its win or lose pose, and Continue back to the menu, moving a tournament on or
// ending it.
class WinPanel : public engine::Behaviour {
 public:
  // Which of the two result panels this is.
  enum class WinType : std::int32_t { WinPanel = 0, LosePanel = 1 };

  WinPanel() = default;

  WinType winType = WinType::WinPanel;
  engine::Ref<engine::Text> xpTxt;
  engine::Ref<engine::Text> koraRating;
  engine::Ref<engine::RawImage> playerImage;
  engine::Ref<engine::Button> continueBtn;
  engine::Ref<engine::Transform> characterSpawnPoint;
  // The preview camera's world position.
  engine::Vector3 cameraOffset{0.f, 1.5f, -5.f};
  int renderTextureWidth = 512;
  int renderTextureHeight = 512;
  std::shared_ptr<engine::AnimatorController> animatorController;

  void SetXP(int xp);
  void SetKoraRating(float rating);
  // Acts once.
  void ContinueBtnReference();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  engine::GameObject* currentCharacter() const { return currentCharacterInstance.get(); }
  engine::Camera* camera() const { return previewCamera.get(); }
  const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return characterRenderTexture; }

  // The preview's model when set (the scene wraps the profile's model so its body can pose);
  // else the current profile's character model.
  static std::function<std::shared_ptr<engine::Template>()> previewModelHook;

  static constexpr float kPreviewFieldOfView = 35.f;
  static constexpr float kSpawnYaw = -145.6f;
  static constexpr int kDepthBits = 16;
  static constexpr const char* kMenuScene = "UIScene";

 private:
  engine::Routine PreviewRoutine();
  void CleanUp();
  std::shared_ptr<engine::Template> PreviewModel() const;

  engine::Ref<engine::GameObject> currentCharacterInstance;
  engine::Ref<engine::Camera> previewCamera;
  std::shared_ptr<engine::RenderTexture> characterRenderTexture;
  bool continued_ = false;
  bool wired_ = false;
};

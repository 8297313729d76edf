#pragma once
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "players/CameraSwitcher.h"

// Switches among a scene's named virtual cameras: the live one has priority 10 and an active
// object, the one it replaces priority 0 and a switched-off object; all track the same target.
class CameraManager : public CameraSwitcher {
 public:
  // One named camera of the scene.
  struct CameraConfig {
    std::string cameraName;
    engine::Ref<engine::VirtualCamera> camera;
  };

  std::vector<CameraConfig> cameras;
  engine::Ref<engine::VirtualCamera> currentCamera;
  engine::Ref<engine::Transform> targetTransform;

  static constexpr int kLivePriority = 10;
  static constexpr int kIdlePriority = 0;

  void OnEnable() override;
  // Once per life; a second call warns and does nothing.
  void InitializeCamera();
  // Makes the named camera (exact, case-sensitive) live.
  void SetActiveCamera(const std::string& cameraName) override;
  engine::VirtualCamera* GetCurrentCamera() const { return currentCamera.get(); }
  // Switches the live camera's object off and, a frame later, on again.
  void RefreshCurrentCamera();
  bool initialized() const { return isInitialized; }

 private:
  engine::Routine RefreshRoutine(engine::Ref<engine::VirtualCamera> camera);
  bool isInitialized = false;
};

/*
 * Keeps one named virtual camera live at a time, idling and switching off the previous one before
 * raising the next. Enabling the component runs the one-time set-up, which chooses the tracked
 * target and the first camera from the active scene's name. Later switches by name reuse that
 * target.
 */
#include "match/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "match/MatchLinks.h"

void CameraManager::OnEnable() { InitializeCamera(); }

void CameraManager::InitializeCamera() {
  if (isInitialized) {
    engine::Log::Warning("CameraManager already initialized.");
    return;
  }
  isInitialized = true;
  // A camera already assigned is only lowered and forgotten here. Its object stays active, since
  // SetActiveCamera switches off only what currentCamera holds.
  if (engine::VirtualCamera* editorSet = currentCamera.get()) {
    editorSet->Priority = kIdlePriority;
    currentCamera.reset();
  }
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  const std::string sceneName = scene ? scene->name() : std::string();
  targetTransform.reset();
  if (sceneName == "GamePlay") {
    if (MatchLinks::HasConductor())
      targetTransform = MatchLinks::ConductorPlayerHitter();
    else
      engine::Log::Warning("GameManager or player not found. Target transform not set.");
  }
  if (sceneName == "UIScene")
    SetActiveCamera("Cam_1");
  else if (sceneName == "GamePlay")
    SetActiveCamera("ServiceCamera");
}

void CameraManager::SetActiveCamera(const std::string& cameraName) {
  engine::VirtualCamera* found = nullptr;
  bool named = false;
  for (const CameraConfig& c : cameras)
    if (c.cameraName == cameraName) {
      found = c.camera.get();
      named = true;
      break;
    }
  // The first entry with the name wins, even if its camera is gone. A failed lookup returns before
  // the live camera is touched, so the picture stays as it was.
  if (!named || !found) {
    engine::Log::Error("Camera with name " + cameraName + " not found or invalid!");
    return;
  }
  if (engine::VirtualCamera* live = currentCamera.get()) {
    live->Priority = kIdlePriority;
    live->gameObject()->SetActive(false);
  }
  currentCamera = found;
  found->gameObject()->SetActive(true);
  found->Priority = kLivePriority;
  engine::Transform* target = targetTransform.get();
  found->Follow = target;
  found->LookAt = target;
}

void CameraManager::RefreshCurrentCamera() {
  if (!currentCamera) return;
  StartCoroutine(RefreshRoutine(currentCamera));
}

// The camera is passed in, so the one switched off is also the one switched on, whatever
// currentCamera holds by then. It is tested again because it may be destroyed during the frame.
engine::Routine CameraManager::RefreshRoutine(engine::Ref<engine::VirtualCamera> camera) {
  camera->gameObject()->SetActive(false);
  co_await engine::NextFrame();
  if (camera) camera->gameObject()->SetActive(true);
}

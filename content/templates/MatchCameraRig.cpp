// The match scene's cameras: the render camera with its brain, the four named virtual cameras
// and the camera manager that switches them (its object starts switched off: the match set-up
// switches it on once the player exists).
#include <string_view>

#include "content/Content.h"
#include "content/templates/Templates.h"
#include "engine/assets/Resources.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/CameraManager.h"

namespace content {

namespace {

using engine::Vector3;

// One named camera: where it stands when it has no target, and how it frames the player.
struct CameraShot {
  const char* name;
  Vector3 restPosition;
  Vector3 restLookAt;
  Vector3 followOffset;
  Vector3 lookAtOffset;
  float fieldOfView;
};

// The player stands near z = -7 facing +z; the cameras sit behind and above.
constexpr CameraShot kShots[] = {
    {"ServiceCamera", {0.f, 3.2f, -12.2f}, {0.f, 0.5f, 3.5f}, {0.9f, 3.f, -5.2f}, {0.f, 0.6f, 9.f}, 48.f},
    {"NormalCamera", {0.f, 4.4f, -12.2f}, {0.f, 0.f, 3.f}, {0.f, 4.4f, -5.6f}, {0.f, 0.f, 9.f}, 50.f},
    {"KitchenCamera", {0.f, 3.8f, -7.6f}, {0.f, 0.f, 2.2f}, {0.f, 3.4f, -4.6f}, {0.f, 0.f, 5.f}, 50.f},
    // Beside the player and a little in front, so its way there from behind the player passes
    // well clear of the head and it never ends up over the net among the opponent's half.
    {"WinCamera", {2.8f, 1.6f, -5.2f}, {0.f, 1.f, -7.f}, {2.8f, 1.4f, 2.f}, {0.f, 1.f, 0.f}, 40.f},
};

// Where the rally-end camera may stand: inside the perimeter walls (x = ±9, z = ±12) and on the
// player's side of the net, above the floor.
constexpr Vector3 kWinCameraMin{-7.5f, 0.8f, -11.f};
constexpr Vector3 kWinCameraMax{7.5f, 6.f, -0.8f};

engine::GameObject* BuildCameraRig() {
  engine::GameObject* rig = engine::GameObject::Create("Cameras");
  engine::GameObject* main = engine::GameObject::Create("Main Camera", rig->transform());
  main->set_tag(engine::Camera::kMainCameraTag);
  auto* cam = main->AddComponent<engine::Camera>();
  cam->fieldOfView = 50.f;
  // The result panel's model stands at the origin, on the court: only its own camera sees it.
  cam->cullingMask = ~layers::CharacterPreviewMask;
  main->AddComponent<engine::CameraBrain>();
  main->transform()->set_position(kShots[1].restPosition);
  main->transform()->LookAt(kShots[1].restLookAt);

  engine::GameObject* managerObject = engine::GameObject::Create("CameraManager", rig->transform());
  auto* manager = managerObject->AddComponent<CameraManager>();
  for (const CameraShot& s : kShots) {
    engine::GameObject* go = engine::GameObject::Create(s.name, rig->transform());
    auto* v = go->AddComponent<engine::VirtualCamera>();
    v->Priority = CameraManager::kIdlePriority;
    v->fieldOfView = s.fieldOfView;
    v->followOffset = s.followOffset;
    v->lookAtOffset = s.lookAtOffset;
    if (std::string_view(s.name) == "WinCamera") {
      v->confine = true;
      v->blendAroundTarget = true;
      v->confineMin = kWinCameraMin;
      v->confineMax = kWinCameraMax;
    }
    go->AddComponent<engine::ImpulseListener>();
    go->transform()->set_position(s.restPosition);
    go->transform()->LookAt(s.restLookAt);
    go->SetActive(false);
    manager->cameras.push_back({s.name, v});
  }
  managerObject->SetActive(false);
  return rig;
}

}  // namespace

void RegisterMatchCameraRig() { engine::Resources::RegisterTemplate(templates::kMatchCameraRig, BuildCameraRig); }

}  // namespace content

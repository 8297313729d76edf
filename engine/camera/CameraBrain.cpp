#include "engine/camera/CameraBrain.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/FindObjects.h"

namespace engine {

void CameraBrain::Awake() { Run::Get<CameraSystem>(); }

void CameraBrain::UpdateBrain(float dt, const Vector3& shake) {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : ObjectsWith<VirtualCamera>()) {
    if (!v->gameObject()->activeInHierarchy() || !v->enabled()) continue;
    if (!best || v->Priority > best->Priority ||
        (v->Priority == best->Priority && v->activationStamp() > best->activationStamp()))
      best = v;
  }
  Transform* t = transform();
  Camera* cam = GetComponent<Camera>();
  if (best != live_.get()) {
    if (hasPose_ && defaultBlend > 0.f && best) {
      fromPos_ = t->position();
      fromRot_ = t->rotation();
      fromFov_ = cam ? cam->fieldOfView : 50.f;
      blendLeft_ = defaultBlend;
    } else {
      blendLeft_ = 0.f;
    }
    live_ = best;
  }
  if (!best) return;
  Vector3 pos = best->transform()->position();
  Quaternion rot = best->transform()->rotation();
  float fov = best->fieldOfView;
  if (blendLeft_ > 0.f) {
    blendLeft_ = std::max(0.f, blendLeft_ - dt);
    const float u = 1.f - blendLeft_ / defaultBlend;
    const float e = -(std::cos(math::kPi * u) - 1.f) * 0.5f;
    pos = math::Lerp(fromPos_, pos, e);
    rot = math::Slerp(fromRot_, rot, e);
    fov = math::Lerp(fromFov_, fov, e);
  }
  if (auto* listener = best->GetComponent<ImpulseListener>()) pos += shake * listener->gain;
  t->SetPositionAndRotation(pos, rot);
  if (cam) cam->fieldOfView = fov;
  hasPose_ = true;
}

}  // namespace engine

#include "engine/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/FindObjects.h"

namespace engine {

namespace {
// A point on the way from a to b that swings round centre: the distance to it and the height
// angle change evenly, and the turn goes the way whose halfway point lies nearer the world's
// origin (the middle of the set) when both ways are near a half-turn, so a camera near an
// edge swings inwards.
Vector3 SwingAround(const Vector3& centre, const Vector3& a, const Vector3& b, float e) {
  const Vector3 da = a - centre, db = b - centre;
  const float ra = math::Magnitude(da), rb = math::Magnitude(db);
  if (ra < 1e-4f || rb < 1e-4f) return math::Lerp(a, b, e);
  const float ya = std::atan2(da.x, da.z), yb = std::atan2(db.x, db.z);
  const float pa = std::asin(std::clamp(da.y / ra, -1.f, 1.f)), pb = std::asin(std::clamp(db.y / rb, -1.f, 1.f));
  float turn = std::remainder(yb - ya, 2.f * math::kPi);
  const float r = ra + (rb - ra) * e;
  auto at = [&](float yaw, float pitch, float dist) {
    return centre + Vector3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)) * dist;
  };
  const float pm = (pa + pb) * 0.5f, rm = (ra + rb) * 0.5f;
  const float other = turn > 0.f ? turn - 2.f * math::kPi : turn + 2.f * math::kPi;
  auto flat = [](const Vector3& p) { return p.x * p.x + p.z * p.z; };
  // Only a near half-turn may go the long way round.
  if (std::fabs(other) <= 1.25f * math::kPi && flat(at(ya + other * 0.5f, pm, rm)) < flat(at(ya + turn * 0.5f, pm, rm)))
    turn = other;
  return at(ya + turn * e, pa + (pb - pa) * e, r);
}
}  // namespace

void CameraBrain::Awake() { Run::Get<CameraSystem>(); }

void CameraBrain::UpdateBrain(float dt, const Vector3& shake) {
  std::vector<VirtualCamera*> cameras;
  for (VirtualCamera* v : ObjectsWith<VirtualCamera>())
    if (v->gameObject()->activeInHierarchy() && v->enabled()) cameras.push_back(v);
  UpdateBrain(dt, shake, cameras);
}

void CameraBrain::UpdateBrain(float dt, const Vector3& shake, const std::vector<VirtualCamera*>& cameras) {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : cameras) {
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
    Vector3 aim;
    if (best->blendAroundTarget && best->AimPoint(aim)) {
      const Vector3 swung = SwingAround(aim, fromPos_, pos, e);
      // Turn to the aim early, then settle on the live camera's own rotation at the end.
      const Vector3 toAim = aim - swung;
      Quaternion facing = math::Magnitude(toAim) > 1e-4f ? math::LookRotation(toAim) : rot;
      facing = math::Slerp(fromRot_, facing, std::min(1.f, 4.f * e));
      rot = math::Slerp(facing, rot, e);
      pos = swung;
    } else {
      pos = math::Lerp(fromPos_, pos, e);
      rot = math::Slerp(fromRot_, rot, e);
    }
    fov = math::Lerp(fromFov_, fov, e);
  }
  if (auto* listener = best->GetComponent<ImpulseListener>()) pos += shake * listener->gain;
  t->SetPositionAndRotation(pos, rot);
  if (cam) cam->fieldOfView = fov;
  hasPose_ = true;
}

}  // namespace engine

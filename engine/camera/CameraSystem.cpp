#include "engine/camera/CameraSystem.h"

#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/FindObjects.h"

namespace engine {

namespace {
// Shake frequencies per axis, uneven so the motion does not look like a loop.
constexpr float kShakeHz[3] = {23.f, 29.f, 17.f};
}  // namespace

void CameraSystem::AddImpulse(float amplitude, float duration) {
  if (amplitude <= 0.f || duration <= 0.f) return;
  impulses_.push_back({amplitude, duration, 0.f});
}

Vector3 CameraSystem::CurrentShake() const {
  Vector3 s(0);
  for (const Impulse& i : impulses_) {
    const float fade = 1.f - math::Clamp01(i.age / i.duration);
    for (int a = 0; a < 3; ++a) s[a] += i.amplitude * fade * std::sin(2.f * math::kPi * kShakeHz[a] * i.age + static_cast<float>(a));
  }
  return s;
}

void CameraSystem::AfterLateUpdate() {
  const float dt = Time::deltaTime();
  for (Impulse& i : impulses_) i.age += dt;
  std::erase_if(impulses_, [](const Impulse& i) { return i.age >= i.duration; });
  std::vector<VirtualCamera*> cams = std::move(spareCams_);
  std::vector<CameraBrain*> brains = std::move(spareBrains_);
  cams.clear();
  brains.clear();
  for (VirtualCamera* v : ObjectsWith<VirtualCamera>())
    if (v->gameObject()->activeInHierarchy() && v->enabled()) cams.push_back(v);
  for (CameraBrain* b : ObjectsWith<CameraBrain>())
    if (b->gameObject()->activeInHierarchy() && b->enabled()) brains.push_back(b);
  for (VirtualCamera* v : cams) v->UpdatePose(dt);
  const Vector3 shake = CurrentShake();
  // Posing moves cameras but switches none on or off, so the brains choose among the same ones.
  for (CameraBrain* b : brains) b->UpdateBrain(dt, shake, cams);
  spareCams_ = std::move(cams);
  spareBrains_ = std::move(brains);
}

}  // namespace engine

/*
 * Moves a camera's transform to follow one target and turn towards another, closing a damped share
 * of the gap on each update. The first update after OnEnable or SnapPose jumps straight to the
 * wanted pose instead. UpdatePose settles the position before the rotation, since the aim is
 * measured from where the camera now stands.
 */
#include "engine/camera/VirtualCamera.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/camera/CameraSystem.h"
#include "engine/camera/TargetGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Raised before it is handed out, so stamps start at 1 and a later enabling has a higher one.
std::uint64_t g_stamp = 0;
// Fraction of a gap closed in dt with a damping time: exponential, frame-rate independent.
float Approach(float damping, float dt) {
  if (damping <= 0.f) return 1.f;
  if (dt <= 0.f) return 0.f;
  // exp(-4.6) is about 0.01, so 99% of the gap is closed after damping seconds. Two steps of dt
  // leave the same remainder as one of 2 * dt.
  return 1.f - std::exp(-dt * 4.6f / damping);
}
}  // namespace

float VirtualCamera::ApproachOf(KeptApproach& kept, float damping, float dt) {
  const std::uint32_t d = std::bit_cast<std::uint32_t>(damping), s = std::bit_cast<std::uint32_t>(dt);
  if (!kept.known || kept.damping != d || kept.dt != s) kept = {d, s, Approach(damping, dt), true};
  return kept.share;
}

void VirtualCamera::OnEnable() {
  stamp_ = ++g_stamp;
  posed_ = false;
  Run::Get<CameraSystem>();
}

bool VirtualCamera::AimPoint(Vector3& out) const {
  Transform* l = LookAt.get();
  if (!l) return false;
  out = l->position();
  if (auto* group = l->GetComponent<TargetGroup>()) out = group->Centre();
  out += lookAtOffset;
  return true;
}

void VirtualCamera::UpdatePose(float dt) {
  Transform* t = transform();
  const bool snap = !posed_;
  if (Transform* f = Follow.get()) {
    Vector3 offset = followOffset;
    Vector3 centre = f->position();
    if (auto* group = f->GetComponent<TargetGroup>(); group && frameGroup) {
      centre = group->Centre();
      const float r = group->Radius() * std::max(0.f, groupFramingShare);
      const float half = fieldOfView * 0.5f * math::Deg2Rad;
      // A sphere of radius r touches the edge of a cone at distance r / sin(half angle). At 50
      // degrees a radius of 5 needs 5 / 0.423 = 11.8, so the default offset, 9.85 long, is
      // stretched to that; a longer offset is left alone. The floor of 0.05 keeps a tiny angle
      // from sending the camera off to infinity.
      const float needed = r / std::max(0.05f, std::sin(half));
      const float len = math::Magnitude(offset);
      if (len > 1e-4f && needed > len) offset = offset / len * needed;
    }
    Vector3 wanted = centre + offset;
    // Taking min and max per axis lets the two corners be given in either order.
    if (confine) wanted = glm::clamp(wanted, glm::min(confineMin, confineMax), glm::max(confineMin, confineMax));
    t->set_position(snap ? wanted : math::Lerp(t->position(), wanted, ApproachOf(positionApproach_, positionDamping, dt)));
  }
  if (Transform* l = LookAt.get()) {
    Vector3 aim = l->position();
    if (auto* group = l->GetComponent<TargetGroup>()) aim = group->Centre();
    const Vector3 dir = aim + lookAtOffset - t->position();
    // A camera standing on its aim point has no direction to look along, so it keeps its rotation.
    if (math::Magnitude(dir) > 1e-4f) {
      if (!aimKnown_ || std::memcmp(&keptAimDirection_, &dir, sizeof dir) != 0) {
        keptAimDirection_ = dir;
        keptAimTurn_ = math::LookRotation(dir);
        aimKnown_ = true;
      }
      const Quaternion wanted = keptAimTurn_;
      t->set_rotation(snap ? wanted : math::Slerp(t->rotation(), wanted, ApproachOf(aimApproach_, aimDamping, dt)));
    }
  }
  posed_ = true;
}

}  // namespace engine

#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

// A camera pose the rig can show: a fixed pose, or an offset from a follow target, aimed at a
// look-at target. The brain shows the active one with the highest priority.
class VirtualCamera final : public Component {
 public:
  VirtualCamera() = default;
  int Priority = 10;
  Ref<Transform> Follow;
  Ref<Transform> LookAt;
  // Vertical, in degrees.
  float fieldOfView = 50.f;
  // Where the camera stands relative to the follow target, in world axes.
  Vector3 followOffset{0, 4, -9};
  // When set, the wanted position is kept inside the box [confineMin, confineMax] (world axes),
  // so a camera that follows a target near the edge of the set stays in the set.
  bool confine = false;
  Vector3 confineMin{0};
  Vector3 confineMax{0};
  // The brain blends into this camera by swinging round its aim point (keeping the distance
  // between the two cameras' and the aim in view) instead of along a straight line, so a
  // camera that goes round a target never passes through it.
  bool blendAroundTarget = false;
  // Where it aims: the look-at target (or its group's centre) plus the offset; false without one.
  bool AimPoint(Vector3& out) const;
  // Seconds to close most of the gap to the wanted position (0 snaps).
  float positionDamping = 0.25f;
  // Aimed at the look-at target plus this offset.
  Vector3 lookAtOffset{0, 0, 0};
  float aimDamping = 0.1f;
  // A follow target with a target group is framed whole: the distance along the offset grows
  // so that the group's radius fits the view.
  bool frameGroup = true;
  // The share of the group's radius that must fit in the view: below 1 frames closer, letting
  // the members' outer margins run past the picture's edge.
  float groupFramingShare = 1.f;

  // Moves the pose towards what its targets ask for; called by the camera system each frame.
  void UpdatePose(float dt);
  // Snaps to the wanted pose at once (when it goes live with no blend).
  void SnapPose() {
    posed_ = false;
    UpdatePose(0.f);
  }
  // When it was last switched on (ties of priority go to the latest).
  std::uint64_t activationStamp() const { return stamp_; }
  void OnEnable() override;

 private:
  std::uint64_t stamp_ = 0;
  bool posed_ = false;
  // The share of a gap closed in a frame is a function of the damping and the step alone, and
  // both are nearly always those of the frame before: the last answer of each is kept.
  struct KeptApproach {
    std::uint32_t damping = 0, dt = 0;
    float share = 0.f;
    bool known = false;
  };
  KeptApproach positionApproach_, aimApproach_;
  // The last aim's direction and the turn that looks along it (a still camera aims the same way).
  Vector3 keptAimDirection_{0};
  Quaternion keptAimTurn_{1, 0, 0, 0};
  bool aimKnown_ = false;
  static float ApproachOf(KeptApproach& kept, float damping, float dt);
};

}  // namespace engine

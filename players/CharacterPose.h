#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class TwoBoneIKConstraint;
}  // namespace engine

// Poses a character's articulated figure each frame from its animator: the state playing
// (idle, run and strafe, serve stance and serve, forehand and backhand swings, dink stance, win
// and lose) with its blend values and clip time, then the right arm's reach for the ball.
class CharacterPose : public engine::Behaviour {
 public:
  CharacterPose() = default;

  // The figure's joints (children of the body model, at rest pointing the limbs down).
  engine::Ref<engine::Transform> hips, spine, chest, head;
  engine::Ref<engine::Transform> rightUpperArm, rightLowerArm, leftUpperArm, leftLowerArm;
  engine::Ref<engine::Transform> rightUpperLeg, rightLowerLeg, leftUpperLeg, leftLowerLeg;
  // Found in the parents when unset: the animator of the moving character and its arm reach.
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::TwoBoneIKConstraint> reach;

  // Run cycle swing of the legs and arms at full speed, degrees.
  float runSwingDegrees = 38.f;
  // How far the body leans into a full-speed run, degrees.
  float runLeanDegrees = 10.f;

  // Finds the joints by name below this object.
  void FindJoints();

  void Start() override;
  void LateUpdate() override;

 private:
  // The last turn each joint's run pose asked for and what it came to: a character standing in
  // the run state (blend 0) asks the very same angles frame after frame.
  struct RememberedTurn {
    std::uint32_t x = 0, y = 0, z = 0;
    engine::Quaternion turn{1, 0, 0, 0};
    bool known = false;
  };
  static constexpr int kRunTurns = 7;
  RememberedTurn runTurns_[kRunTurns];
  // What each joint was last asked to turn to and what it then held: asked the same again while
  // it still holds that, the joint has nothing to change.
  struct RememberedWrite {
    const engine::Transform* joint = nullptr;
    engine::Quaternion asked{1, 0, 0, 0};
    engine::Quaternion held{1, 0, 0, 0};
  };
  static constexpr int kJoints = 12;
  RememberedWrite writes_[kJoints];
  void ApplyPose();
  const engine::Quaternion& RunTurn(int slot, float x, float y, float z);

  void Rest();
  void PoseState();
  void PoseRun(float phase, float forward, float side);
  void PoseServeStance(float move, float time);
  void PoseServe(float t);
  void PoseSwing(float t, bool forehand);
  void PoseDink(float side, float forward, float time);
  void ReachForBall();
};

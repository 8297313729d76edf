#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "rally/BallCarrier.h"
#include "rally/HitterBase.h"

class NavMeshLocomotion;
namespace engine {
class Transform;
}

// A scripted stand-in for the human player in the opponent's lab: runs to where the opponent
// says its shot lands, hits every hittable ball in its zone (as many as it is given) at the
// next of its targets, and tells the opponent where each shot goes, as the player's hitter does.
class LabPlayerHitter : public HitterBase, public BallCarrier {
 public:
  LabPlayerHitter() = default;

  // Aims of its shots and its serve, used in turn.
  std::vector<engine::Vector3> targets;
  // Balls it still returns; it lets the next one go.
  int hitsLeft = 0;
  int hitsMade = 0;
  engine::Ref<NavMeshLocomotion> opponent;
  engine::Ref<engine::Transform> hand;
  float runSpeed = 4.f;
  // It runs this far past the announced landing point, away from the net.
  float overshoot = 0.5f;
  // It keeps behind its kitchen line, so the rally is decided by the ball.
  float kitchenLineZ = -2.3f;

  void TriggerHitAnimation(ShotDirection direction) override;
  engine::Vector3 GetTargetPosition() override;
  void OnHitExecuted() override;
  engine::Transform* BallHand() const override;
  void SetCloneBall(TennisBall* ball) override;

  void Start() override;
  void Update() override;

 private:
  void RunTowards(engine::Vector3 landing);
  size_t nextTarget_ = 0;
  engine::Vector3 runTo_{0};
  bool running_ = false;
};

#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "rally/ShotType.h"

class ShotManager;
class TennisBall;

// A lab bench for the ball: launches every registered shot type from the baseline and the
// kitchen line of both halves and prints each contact until the ball stops.
class BallLab : public engine::Behaviour {
 public:
  BallLab() = default;
  engine::Ref<ShotManager> shotManager;
  // Longest a launch is watched before the next one.
  float maxFlightSeconds = 12.f;
  // Lines printed so far (tests read them).
  std::vector<std::string> lines;
  bool finished = false;
  // Echo the lines on standard output.
  bool printLines = true;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine RunLaunches();
  void OnBallBounce(std::string layerName);
  void Print(std::string line);
  engine::Ref<TennisBall> ball_;
  bool contactPending_ = false;
  std::string contactLayer_;
  float speedBefore_ = 0.f;
  std::vector<std::string> events_;
  int listenerIds_[3] = {0, 0, 0};
  int bounceId_ = 0;
};

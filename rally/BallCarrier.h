#pragma once

namespace engine {
class Transform;
}
class TennisBall;

// A character that can hold the point's ball: the human player and the opponent both are.
class BallCarrier {
 public:
  virtual ~BallCarrier() = default;
  // The hand the ball rides in before a serve; none when the character has no hand set.
  virtual engine::Transform* BallHand() const = 0;
  // Gives the character the point's ball (its `cloneBall`).
  virtual void SetCloneBall(TennisBall* ball) = 0;
};

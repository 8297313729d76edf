#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"

class DinkingManager;

// The kitchen as the opponent's movement asks about it: whether entry is legal, whether a point
// or the ball lies inside, and the corners of the kitchen polygon (the opponent's kitchen line
// runs from corner 2 to corner 3; corners 1 and 4 lie on the net). The match's referee answers.
class OpponentKitchen {
 public:
  virtual ~OpponentKitchen() = default;
  virtual bool HasBallBouncedInKitchen() const = 0;
  virtual bool IsPointInKitchenBoundary(const engine::Vector3& p) const = 0;
  virtual bool IsBallInKitchenBoundary() const = 0;
  // Tests points against the kitchen as it stands now, each answered as IsPointInKitchenBoundary
  // would; for many points at once.
  virtual std::function<bool(const engine::Vector3&)> PointTest() const {
    return [this](const engine::Vector3& p) { return IsPointInKitchenBoundary(p); };
  }
  // Corner index of the six-point polygon; false when the referee has no such corner.
  virtual bool Corner(int index, engine::Vector3& out) const = 0;

  // The view of a referee; none when there is no referee or it holds no kitchen polygon.
  static std::shared_ptr<OpponentKitchen> OfReferee(DinkingManager* referee);

  static constexpr int kLineStart = 2;
  static constexpr int kLineEnd = 3;
  static constexpr int kNetStart = 1;
  static constexpr int kNetEnd = 4;
};

#pragma once
#include "engine/core/Math.h"

class ShotZoneHighlighter;
class TennisBall;

// What the aim marker reads of the character that aims (the human player): its stick, its
// ball and its target half.
class AimingCharacter {
 public:
  virtual ~AimingCharacter() = default;
  // The movement stick, x and y in -1..1 (`PlayerInput.m_Movement`).
  virtual engine::Vector2 AimStick() const = 0;
  // The point's ball (`cloneBall`), or none.
  virtual TennisBall* AimBall() const = 0;
  // The target half (`playerTargetArea`), or none.
  virtual ShotZoneHighlighter* AimTargetArea() const = 0;
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// How far a spectator's figure moves for a reaction, at a time into it: 100 sits and sways,
// 101 claps (small quick bobs), 102 stands up, 103 stands half and waves from side to side,
// 104 jumps, 105 leans forward. A value between two reactions blends them.
struct SpectatorPose {
  float rise = 0;  // metres up from the seat
  float lean = 0;  // radians towards the court
  float sway = 0;  // radians sideways
};
SpectatorPose PoseFor(float typeReaction, float secondsIntoReaction);

// Draws a crowd's reactions by placing each spectator's figure (a copy in the object's
// MeshInstances, in seat order, placed at its seat) about that seat, which itself never moves.
// The reactions come from the CrowdReactions of the same object; this side only shows them, and
// only in frames that are drawn.
class CrowdFigures : public engine::Behaviour {
 public:
  CrowdFigures() = default;
  // Places the figures even in frames nothing draws (tests look at the placements).
  bool moveWhenNotDrawn = false;
  // Towards the court, in the object's space.
  engine::Vector3 facing{0, 0, 1};

  void Start() override;
  void LateUpdate() override;
};

#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Mesh;
}

// How far a spectator's figure moves for a reaction, at a time into it: 100 sits and sways,
// 101 claps (small quick bobs), 102 stands up, 103 stands half and waves from side to side,
// 104 jumps, 105 leans forward. A value between two reactions blends them.
struct SpectatorPose {
  float rise = 0;  // metres up from the seat
  float lean = 0;  // radians towards the court
  float sway = 0;  // radians sideways
};
SpectatorPose PoseFor(float typeReaction, float secondsIntoReaction);

// Draws a crowd's reactions by moving each spectator's figure in the crowd mesh of its object's
// MeshFilter (the mesh and its simple stand-in each hold `people` figures of equal vertex count,
// in seat order) about its seat, which itself never moves. The reactions come from the
// CrowdReactions of the same object; this side only shows them, and only in frames that are drawn.
class CrowdFigures : public engine::Behaviour {
 public:
  CrowdFigures() = default;
  int people = 0;
  // Moves the figures even in frames nothing draws (tests look at the mesh).
  bool moveWhenNotDrawn = false;
  // Towards the court, in the object's space.
  engine::Vector3 facing{0, 0, 1};

  void Start() override;
  void LateUpdate() override;

 private:
  struct Figures {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<const std::vector<engine::Vector3>> positions, normals;  // as built
    size_t perFigure = 0;
  };
  Figures full_, simple_;
  bool Prepare(const std::shared_ptr<engine::Mesh>& mesh, Figures& out);
  void Move(Figures& f, const class CrowdReactions& reactions);
};

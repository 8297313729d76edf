#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

// Walks its object over the navigation mesh towards a destination: accelerates up to its speed,
// follows the path's corners, brakes to stop at the stopping distance, and can be given a velocity
// for one update. Placing the object elsewhere (a transform write) moves the agent there.
class NavMeshAgent final : public Behaviour {
 public:
  NavMeshAgent() = default;

  float speed = 3.5f;            // top speed, m/s
  float acceleration = 8.0f;     // m/s^2, both speeding up and braking
  float angularSpeed = 120.0f;   // degrees per second, when it turns the object itself
  float stoppingDistance = 0.0f; // stops this far (path length) from the destination
  bool autoBraking = true;       // slow down on the way in so that it stops where it should
  bool updateRotation = true;    // turn the object to face its motion

  // Keeps the mesh point nearest target as the destination; the path there is planned when it is
  // first needed (the next update, or a question about the path below), from where the agent
  // stands then. False with a logged error when the agent is not active and enabled, or not on a
  // mesh, or target is off it.
  bool SetDestination(const Vector3& target);
  Vector3 destination() const { return destination_; }
  void set_destination(const Vector3& target) { SetDestination(target); }
  bool hasPath() const { return hasDestination_; }
  NavMeshPathStatus pathStatus() const;
  // Length of the path still ahead (0 without a destination).
  float remainingDistance() const;
  const std::vector<Vector3>& pathCorners() const;
  // Drops the destination; the agent brakes to a stop.
  void ResetPath();
  // Stopped agents keep their destination but brake and stand.
  bool isStopped() const { return isStopped_; }
  void set_isStopped(bool stopped) { isStopped_ = stopped; }

  // The agent's velocity (m/s). Setting it moves the agent by that velocity in the next update
  // instead of steering; steering towards the kept destination resumes after it.
  Vector3 velocity() const { return velocity_; }
  void set_velocity(const Vector3& v);

  // Puts the agent on the mesh point nearest position (the object follows); false when off mesh.
  bool Warp(const Vector3& position);
  bool isOnNavMesh() const { return polyRef_ != 0; }

  // One update of dt seconds; the navigation system calls it each frame.
  void Advance(float dt);

  void OnEnable() override;

 private:
  // Re-places the agent when the object was moved from outside or the mesh was baked anew.
  void Resync();
  bool Plan();
  void MoveBy(const Vector3& step);
  void Place(const Vector3& p);
  void Face(float dt);

  NavMeshData::PolyRef polyRef_ = 0;
  std::uint64_t meshGeneration_ = 0;
  Vector3 position_{0.0f};  // last position the agent wrote or took
  Vector3 velocity_{0.0f};
  bool velocityOverride_ = false;
  Vector3 destination_{0.0f};
  bool hasDestination_ = false;
  bool isStopped_ = false;
  NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners_;
  float remaining_ = 0.0f;
  bool placed_ = false;
  // What the path was last planned from: the same start, goal and mesh give the same path, and
  // an update plans once after moving and again before the next move.
  struct PlanInputs {
    std::uint64_t mesh = 0;
    const NavMeshData* data = nullptr;
    NavMeshData::PolyRef from = 0;
    Vector3 position{0.0f};
    Vector3 destination{0.0f};
    bool operator==(const PlanInputs&) const = default;
  };
  PlanInputs planned_;
  bool hasPlan_ = false;
  // The mesh point nearest a position, kept while the mesh and the position (bit for bit) stay:
  // on the same mesh the same point lies at the same place.
  struct KeptNearest {
    std::uint64_t mesh = 0;
    const NavMeshData* data = nullptr;
    Vector3 from{0.0f};
    bool known = false;
    bool found = false;
    NavMeshData::PolyRef ref = 0;
    Vector3 point{0.0f};
    // Whether the position has a mesh point near it.
    bool Find(const NavMeshData& on, std::uint64_t generation, const Vector3& position);
  };
  // Where the destination lies on the mesh: the agent moves every frame but its destination
  // seldom does.
  KeptNearest destinationOnMesh_;
  // The last target given and the mesh point found for it: game code often sends the agent to
  // the very same target again within a step.
  KeptNearest targetOnMesh_;
  // The path as planned for the destination from where the agent stands, planned now if it is not.
  void Planned() const;
  // The last move over the surface: an agent standing still asks the very same move (from where
  // it stands to the same spot) frame after frame, and on the same mesh it ends where it did.
  struct SurfaceMove {
    std::uint64_t mesh = 0;
    const NavMeshData* data = nullptr;
    NavMeshData::PolyRef from = 0;
    Vector3 start{0.0f}, goal{0.0f};
    bool known = false;
    bool moved = false;
    NavMeshData::PolyRef ref = 0;
    Vector3 reached{0.0f};
  };
  SurfaceMove lastMove_;
  bool FindDestinationOnMesh(const NavMeshData& data, std::uint64_t mesh, NavMeshData::PolyRef* ref, Vector3* point);
};

}  // namespace engine

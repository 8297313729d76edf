#include "engine/nav/NavMeshAgent.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"

namespace engine {

namespace {
// Within this of the stopping point the agent has arrived.
constexpr float kArrived = 1e-3f;
// Placement and destinations look this far around a point for the mesh.
const Vector3 kPlaceExtents{2.0f, 2.0f, 2.0f};
const Vector3 kDestinationExtents{4.0f, 4.0f, 4.0f};
// A transform write smaller than this is the agent's own.
constexpr float kMovedFromOutside = 1e-4f;
// Slower than this the agent does not turn its object.
constexpr float kTurnSpeed = 0.1f;

Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }
// Tuning written by game code or data: a negative or non-finite value counts as 0.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
}  // namespace

void NavMeshAgent::OnEnable() {
  Run::Get<NavMesh>().AddAgent(this);
  placed_ = false;
}

void NavMeshAgent::set_velocity(const Vector3& v) {
  if (!std::isfinite(v.x + v.y + v.z)) return;
  velocity_ = v;
  velocityOverride_ = true;
}

void NavMeshAgent::Place(const Vector3& p) {
  position_ = p;
  if (math::Distance(transform()->position(), p) > 0.0f) transform()->set_position(p);
  placed_ = true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
  NavMesh& nav = Run::Get<NavMesh>();
  const NavMeshData* data = nav.EnsureBaked();
  meshGeneration_ = nav.generation();
  velocity_ = Vector3(0.0f);
  velocityOverride_ = false;
  NavMeshData::PolyRef ref = 0;
  Vector3 onMesh;
  if (!data || !data->FindNearest(position, kPlaceExtents, &ref, &onMesh)) {
    polyRef_ = 0;
    position_ = position;
    placed_ = true;
    return false;
  }
  polyRef_ = ref;
  Place(onMesh);
  if (hasDestination_) Plan();
  return true;
}

void NavMeshAgent::Resync() {
  NavMesh& nav = Run::Get<NavMesh>();
  nav.EnsureBaked();
  bool movedFromOutside = math::Distance(transform()->position(), position_) > kMovedFromOutside;
  if (!placed_ || movedFromOutside || nav.generation() != meshGeneration_ || (!polyRef_ && nav.EnsureBaked()))
    Warp(transform()->position());
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!isActiveAndEnabled()) {
    Log::Error(fmt::format("NavMeshAgent '{}': SetDestination needs an active and enabled agent", name()));
    return false;
  }
  Resync();
  const NavMeshData* data = Run::Get<NavMesh>().EnsureBaked();
  if (!data || !polyRef_) {
    Log::Error(fmt::format("NavMeshAgent '{}': SetDestination needs an agent placed on a navigation mesh", name()));
    return false;
  }
  KeptNearest& t = targetOnMesh_;
  t.Find(*data, Run::Get<NavMesh>().generation(), target);
  if (!t.found) {
    Log::Error(fmt::format("NavMeshAgent '{}': the destination ({:.2f}, {:.2f}, {:.2f}) is off the navigation mesh", name(),
                           target.x, target.y, target.z));
    return false;
  }
  destination_ = t.point;
  hasDestination_ = true;
  // Nothing moves the agent before its next update, where the path is planned from this very
  // start (or from where a warp put it, which plans anew all the same).
  return true;
}

void NavMeshAgent::Planned() const {
  if (hasDestination_) const_cast<NavMeshAgent*>(this)->Plan();
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  Planned();
  return pathStatus_;
}

float NavMeshAgent::remainingDistance() const {
  Planned();
  return remaining_;
}

const std::vector<Vector3>& NavMeshAgent::pathCorners() const {
  Planned();
  return corners_;
}

void NavMeshAgent::ResetPath() {
  hasPlan_ = false;
  hasDestination_ = false;
  corners_.clear();
  remaining_ = 0.0f;
  pathStatus_ = NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::Plan() {
  NavMesh& nav = Run::Get<NavMesh>();
  const NavMeshData* data = nav.EnsureBaked();
  const PlanInputs inputs{nav.generation(), data, polyRef_, position_, destination_};
  if (hasPlan_ && inputs == planned_) return pathStatus_ != NavMeshPathStatus::PathInvalid;
  planned_ = inputs;
  hasPlan_ = true;
  corners_.clear();
  remaining_ = 0.0f;
  NavMeshData::PolyRef endRef = 0;
  Vector3 end;
  if (!data || !polyRef_ || !FindDestinationOnMesh(*data, nav.generation(), &endRef, &end)) {
    pathStatus_ = NavMeshPathStatus::PathInvalid;
    return false;
  }
  pathStatus_ = data->FindPath(polyRef_, position_, endRef, end, corners_);
  for (size_t i = 1; i < corners_.size(); ++i) remaining_ += math::Distance(corners_[i - 1], corners_[i]);
  return pathStatus_ != NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::KeptNearest::Find(const NavMeshData& on, std::uint64_t generation, const Vector3& position) {
  if (!known || mesh != generation || data != &on || std::memcmp(&from, &position, sizeof position) != 0) {
    mesh = generation;
    data = &on;
    from = position;
    ref = 0;
    point = Vector3(0.0f);
    found = on.FindNearest(position, kDestinationExtents, &ref, &point);
    known = true;
  }
  return found;
}

bool NavMeshAgent::FindDestinationOnMesh(const NavMeshData& data, std::uint64_t mesh, NavMeshData::PolyRef* ref,
                                         Vector3* point) {
  KeptNearest& d = destinationOnMesh_;
  if (!d.Find(data, mesh, destination_)) return false;
  *ref = d.ref;
  *point = d.point;
  return true;
}

void NavMeshAgent::MoveBy(const Vector3& step) {
  NavMesh& nav = Run::Get<NavMesh>();
  const NavMeshData* data = nav.EnsureBaked();
  if (!data) return;
  const Vector3 goal = position_ + step;
  SurfaceMove& m = lastMove_;
  if (!m.known || m.mesh != nav.generation() || m.data != data || m.from != polyRef_ ||
      std::memcmp(&m.start, &position_, sizeof position_) != 0 || std::memcmp(&m.goal, &goal, sizeof goal) != 0) {
    m.mesh = nav.generation();
    m.data = data;
    m.from = polyRef_;
    m.start = position_;
    m.goal = goal;
    m.ref = 0;
    m.reached = Vector3(0.0f);
    m.moved = data->MoveAlongSurface(polyRef_, position_, goal, &m.ref, &m.reached);
    m.known = true;
  }
  if (!m.moved) return;
  polyRef_ = m.ref;
  Place(m.reached);
}

void NavMeshAgent::Face(float dt) {
  Vector3 flat = Flat(velocity_);
  if (!updateRotation || math::Magnitude(flat) <= kTurnSpeed) return;
  transform()->set_rotation(
      math::RotateTowards(transform()->rotation(), math::LookRotation(flat), NonNegative(angularSpeed) * dt));
}

void NavMeshAgent::Advance(float dt) {
  Resync();
  if (!polyRef_) {
    velocity_ = Vector3(0.0f);
    return;
  }
  if (!(dt > 0.0f)) return;
  Vector3 start = position_;

  if (velocityOverride_) {
    // A velocity set from outside moves the agent for this one update, without steering.
    velocityOverride_ = false;
    MoveBy(velocity_ * dt);
  } else {
    const float topSpeed = NonNegative(speed), accel = NonNegative(acceleration);
    Vector3 desired(0.0f);
    float toStop = 0.0f;
    bool steering = hasDestination_ && !isStopped_ && Plan();
    if (steering) {
      toStop = remaining_ - NonNegative(stoppingDistance);
      // The first corner that is not where the agent already stands.
      Vector3 next = position_;
      for (const Vector3& c : corners_)
        if (math::Magnitude(Flat(c - position_)) > kArrived) {
          next = c;
          break;
        }
      if (toStop > kArrived) {
        float want = topSpeed;
        if (autoBraking) {
          // The speed from which braking by the acceleration, one update at a time, ends on the stop.
          float half = accel * dt * 0.5f;
          want = std::min(want, std::sqrt(half * half + 2.0f * accel * toStop) - half);
        }
        desired = math::Normalized(Flat(next - position_)) * want;
      }
    }
    velocity_ = math::MoveTowards(velocity_, desired, accel * dt);
    if (steering && autoBraking) {
      // Never run past the stopping point within one update; settle on it.
      float step = math::Magnitude(velocity_) * dt;
      if (toStop <= kArrived) {
        velocity_ = Vector3(0.0f);
      } else if (step > toStop) {
        velocity_ *= toStop / step;
      }
    }
    MoveBy(velocity_ * dt);
  }
  // The velocity is what the agent actually did, walls and edges included. The path from where
  // it now stands is planned when next walked or asked about (a plan is a function of the mesh,
  // the start and the destination alone, so it comes out the same then).
  velocity_ = Flat(position_ - start) / dt;
  Face(dt);
}

}  // namespace engine

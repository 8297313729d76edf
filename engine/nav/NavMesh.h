#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Run.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;

// A point found on the navigation mesh.
struct NavMeshHit {
  bool hit = false;
  Vector3 position{0.0f};
  float distance = 0.0f;
};

// A path over the navigation mesh: its corners from start to end.
struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

// The run's navigation mesh: baked with Recast from the active NavMeshSurfaces (again whenever
// they change), and the system that advances the agents each frame before the animators.
class NavMesh final : public System {
 public:
  // Before AnimatorSystem::kOrder: the animators read the velocity the agents just took.
  static constexpr int kOrder = 40;

  NavMesh() = default;
  int Order() const override { return kOrder; }
  void BeforeLateUpdate() override;

  // The mesh point nearest source within maxDistance (false when none).
  static bool SamplePosition(const Vector3& source, NavMeshHit* hit, float maxDistance);
  // A path between the mesh points nearest from and to; false when there is none.
  static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath* path);

  // Bake settings; a change bakes again at the next use.
  const NavMeshBuildSettings& buildSettings() const { return settings_; }
  void set_buildSettings(const NavMeshBuildSettings& s);
  // Bakes now if any surface changed since the last bake; the mesh, or null when there is none.
  // Asked several times for each agent each frame, nearly always with nothing changed since the
  // surfaces were last found still: that answer comes without a call.
  const NavMeshData* EnsureBaked() {
    if (!dirty_ && Now() == stillAt_) return data_.get();
    return BakeIfChanged();
  }
  // Changes each time a new mesh replaces the old one (agents re-place themselves then).
  std::uint64_t generation() const { return generation_; }
  int bakeCount() const { return bakeCount_; }

  // A bake made ahead of time, as an editor keeps one with its scene: the tile that a bake of
  // exactly these triangles (bit for bit) with these settings gives. Such a bake takes the tile
  // instead of running Recast again (one bake of a match's court is millions of instructions).
  struct KeptBake {
    std::vector<Vector3> triangles;
    NavMeshBuildSettings settings;
    std::vector<unsigned char> tile;
  };
  // Kept for the process, like the scenes and templates; one of the same input replaces the other.
  static void KeepBake(KeptBake bake);
  static void ClearKeptBakes();
  static const std::vector<KeptBake>& keptBakes();
  // How many of this run's bakes took a kept tile.
  int keptBakesTaken() const { return keptBakesTaken_; }

  // Surfaces and agents enrol when enabled; disabled or destroyed ones are dropped.
  void AddSurface(NavMeshSurface* surface);
  void SurfacesChanged() { dirty_ = true; }
  void AddAgent(NavMeshAgent* agent);

 private:
  bool SurfacesMoved() const;
  // What the surfaces were last found unmoved under: while no transform has changed and no
  // object, component, active flag or enabled flag has, they still are (asked several times
  // for each agent each frame).
  struct Stillness {
    std::uint64_t transforms = 0, structure = 0, hierarchy = 0, activity = 0;
    bool operator==(const Stillness&) const = default;
  };
  static Stillness Now() {
    return {Transform::changeCount(), World::structureVersion(), World::hierarchyStamp(), World::activityStamp()};
  }
  const NavMeshData* BakeIfChanged();
  mutable Stillness stillAt_;
  std::vector<Ref<NavMeshSurface>> surfaces_;
  std::vector<std::uint64_t> surfaceVersions_;
  std::vector<Ref<NavMeshAgent>> agents_;
  NavMeshBuildSettings settings_;
  std::unique_ptr<NavMeshData> data_;
  std::vector<Vector3> bakedFrom_;
  bool dirty_ = true;
  std::uint64_t generation_ = 0;
  int bakeCount_ = 0;
  int keptBakesTaken_ = 0;
};

}  // namespace engine

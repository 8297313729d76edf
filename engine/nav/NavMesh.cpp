/*
 * Builds the walkable mesh on demand from the active surfaces' triangles and answers point and
 * path queries on it. BakeIfChanged goes through ever costlier tests, first the dirty flag and
 * change stamps, then transform versions, then the triangles themselves, before it replaces the
 * mesh, from a kept tile if one matches. The queries and the frame update call EnsureBaked first,
 * so they see earlier surface changes. A mesh pointer lasts only until the next replacement, which
 * generation_ marks.
 */
#include "engine/nav/NavMesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

namespace {
std::vector<NavMesh::KeptBake>& Kept() {
  static std::vector<NavMesh::KeptBake> kept;
  return kept;
}

// Compares bytes, so 0.0 and -0.0 differ here although operator== takes them as equal. The empty
// test keeps memcmp from getting a null pointer.
bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0);
}

// The result points into the kept list, so it holds only until the next KeepBake or
// ClearKeptBakes.
const NavMesh::KeptBake* KeptFor(const std::vector<Vector3>& triangles, const NavMeshBuildSettings& settings) {
  for (const auto& k : Kept())
    if (k.settings == settings && SameBits(k.triangles, triangles)) return &k;
  return nullptr;
}
}  // namespace

void NavMesh::KeepBake(KeptBake bake) {
  for (auto& k : Kept())
    if (k.settings == bake.settings && SameBits(k.triangles, bake.triangles)) {
      k = std::move(bake);
      return;
    }
  Kept().push_back(std::move(bake));
}

void NavMesh::ClearKeptBakes() { Kept().clear(); }

const std::vector<NavMesh::KeptBake>& NavMesh::keptBakes() { return Kept(); }

void NavMesh::set_buildSettings(const NavMeshBuildSettings& s) {
  settings_ = s;
  bakedFrom_.clear();  // same surfaces, new settings: bake again
  dirty_ = true;
}

void NavMesh::AddSurface(NavMeshSurface* surface) {
  for (auto& s : surfaces_)
    if (s.get() == surface) {
      // A surface enabled again keeps its one entry; a second would put its triangles into the
      // bake twice.
      dirty_ = true;
      return;
    }
  surfaces_.emplace_back(surface);
  dirty_ = true;
}

void NavMesh::AddAgent(NavMeshAgent* agent) {
  for (auto& a : agents_)
    if (a.get() == agent) return;
  agents_.emplace_back(agent);
}

bool NavMesh::SurfacesMoved() const {
  const Stillness now = Now();
  if (now == stillAt_) return false;
  size_t i = 0;
  for (const auto& s : surfaces_) {
    NavMeshSurface* surface = s.get();
    if (!surface || !surface->isActiveAndEnabled()) continue;
    // i counts active surfaces only, in the order the bake recorded them. With versions {4, 7}
    // recorded, switching off the second surface leaves i at 1 against a size of 2, which the
    // check after the loop reports as a change.
    if (i >= surfaceVersions_.size() || surfaceVersions_[i] != surface->transform()->version()) return true;
    ++i;
  }
  if (i != surfaceVersions_.size()) return true;
  // Reached only when every version matched; EnsureBaked then answers inline until a stamp
  // changes.
  stillAt_ = now;
  return false;
}

const NavMeshData* NavMesh::BakeIfChanged() {
  if (!dirty_ && !SurfacesMoved()) return data_.get();
  // Cleared before the work, so a failed bake is not tried again each frame but waits for the next
  // change.
  dirty_ = false;
  surfaces_.erase(std::remove_if(surfaces_.begin(), surfaces_.end(),
                                 [](const Ref<NavMeshSurface>& s) { return !s.get(); }),
                  surfaces_.end());
  std::vector<Vector3> triangles;
  surfaceVersions_.clear();
  int used = 0;
  for (const auto& s : surfaces_) {
    NavMeshSurface* surface = s.get();
    if (!surface->isActiveAndEnabled()) continue;
    surfaceVersions_.push_back(surface->transform()->version());
    auto t = surface->Triangles();
    triangles.insert(triangles.end(), t.begin(), t.end());
    ++used;
  }
  // A scene reload brings the same surfaces back: keep the mesh that was baked from them.
  if (data_ && triangles == bakedFrom_) return data_.get();
  bakedFrom_ = triangles;
  data_.reset();
  // Counts up even if no mesh follows, so that agents drop their polygon refs into the one just
  // freed.
  ++generation_;
  if (triangles.empty()) return nullptr;
  std::string error;
  if (const KeptBake* kept = KeptFor(triangles, settings_)) {
    data_ = NavMeshData::FromTile(triangles, settings_, kept->tile, &error);
    if (data_)
      ++keptBakesTaken_;
    else
      Log::Warning(fmt::format("A kept navigation mesh could not be used ({}); baking it again.", error));
  }
  if (!data_) data_ = NavMeshData::Build(triangles, settings_, &error);
  ++bakeCount_;
  if (!data_) {
    Log::Error(fmt::format("Navigation mesh bake failed: {}", error));
    return nullptr;
  }
  Log::Info(fmt::format("Navigation mesh baked: {} polygons from {} surfaces", data_->polyCount(), used));
  return data_.get();
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit* hit, float maxDistance) {
  if (hit) *hit = NavMeshHit{};
  const NavMeshData* data = Run::Get<NavMesh>().EnsureBaked();
  if (!data || !(maxDistance > 0.0f)) return false;
  NavMeshData::PolyRef ref = 0;
  Vector3 nearest;
  if (!data->FindNearest(source, Vector3(maxDistance), &ref, &nearest)) return false;
  float d = math::Distance(source, nearest);
  // The search covers a box, whose corners lie farther off than maxDistance: with 1, a point
  // offset by (0.9, 0, 0.9) is inside the box but about 1.27 away.
  if (d > maxDistance) return false;
  if (hit) *hit = NavMeshHit{true, nearest, d};
  return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath* path) {
  if (path) *path = NavMeshPath{};
  const NavMeshData* data = Run::Get<NavMesh>().EnsureBaked();
  if (!data) return false;
  const Vector3 extents(2.0f, 4.0f, 2.0f);
  NavMeshData::PolyRef a = 0, b = 0;
  Vector3 pa, pb;
  if (!data->FindNearest(from, extents, &a, &pa) || !data->FindNearest(to, extents, &b, &pb)) return false;
  NavMeshPath result;
  result.status = data->FindPath(a, pa, b, pb, result.corners);
  if (path) *path = result;
  // A partial path counts as success; callers tell it apart by the status.
  return result.status != NavMeshPathStatus::PathInvalid;
}

void NavMesh::BeforeLateUpdate() {
  EnsureBaked();
  agents_.erase(std::remove_if(agents_.begin(), agents_.end(), [](const Ref<NavMeshAgent>& a) { return !a.get(); }),
                agents_.end());
  float dt = Time::deltaTime();
  // Index loop: an agent's move may enable another one.
  for (size_t i = 0; i < agents_.size(); ++i) {
    // Read afresh each turn, since AddAgent may reallocate the list during Advance.
    NavMeshAgent* a = agents_[i].get();
    if (a && a->isActiveAndEnabled() && !a->destroyRequested()) a->Advance(dt);
  }
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// Whether a path reaches its end.
enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A baked navigation mesh (Recast) and the path queries on it (Detour). Poly refs are Detour's
// 32-bit references; 0 means none.
class NavMeshData {
 public:
  using PolyRef = std::uint32_t;

  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // Bakes from a triangle soup (three points per triangle, world space). Gives null and the
  // reason in error when nothing walkable comes out.
  static std::unique_ptr<NavMeshData> Build(const std::vector<Vector3>& triangles, const NavMeshBuildSettings& settings,
                                            std::string* error);
  // The mesh again from the Detour tile that Build gave for these triangles and settings (a bake
  // made ahead of time, as an editor keeps one with its scene). Null, with the reason, when
  // Detour does not take the tile.
  static std::unique_ptr<NavMeshData> FromTile(const std::vector<Vector3>& triangles, const NavMeshBuildSettings& settings,
                                               const std::vector<unsigned char>& tile, std::string* error);
  // The Detour tile as the bake made it (before Detour linked it up): what FromTile takes back.
  const std::vector<unsigned char>& tile() const { return tile_; }

  // The mesh point nearest p within halfExtents, and its poly; false when there is none.
  bool FindNearest(const Vector3& p, const Vector3& halfExtents, PolyRef* ref, Vector3* nearest) const;
  // Corners of the straight path from one mesh point to another (both ends included).
  NavMeshPathStatus FindPath(PolyRef startRef, const Vector3& start, PolyRef endRef, const Vector3& end,
                             std::vector<Vector3>& corners) const;
  // Slides from a mesh point towards `to` along the surface; gives the reached point and poly.
  bool MoveAlongSurface(PolyRef startRef, const Vector3& from, const Vector3& to, PolyRef* endRef, Vector3* end) const;
  // The surface height under a mesh point: the baked triangles' exact height where one lies
  // within a climb step of the mesh, else the mesh's own height.
  float SurfaceHeight(PolyRef ref, const Vector3& p) const;

  int polyCount() const { return polyCount_; }
  int vertexCount() const { return vertexCount_; }
  const NavMeshBuildSettings& settings() const { return settings_; }

 private:
  NavMeshData() = default;
  // A mesh of these settings holding the walkable triangles, not opened yet; none without any.
  static std::unique_ptr<NavMeshData> Fresh(const std::vector<Vector3>& triangles, const NavMeshBuildSettings& s);
  // The walkable triangles, wound the way Recast wants them; false when there are none.
  bool TakeTriangles(const std::vector<Vector3>& triangles);
  // Makes the Detour mesh and its query from a tile the mesh then owns (freed here on failure).
  const char* Open(unsigned char* data, int size);
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  std::vector<Vector3> triangles_;
  std::vector<unsigned char> tile_;
  NavMeshBuildSettings settings_;
  int polyCount_ = 0;
  int vertexCount_ = 0;
};

}  // namespace engine

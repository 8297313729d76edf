/*
 * Turns loose triangles into a single-tile Detour mesh and runs nearest-point, path and sliding
 * queries on it. Build runs the Recast stages and FromTile takes the bytes of an earlier bake, but
 * both start with Fresh, which cleans the triangles, and end with Open, which makes the mesh,
 * query and filter. The triangles stay with the object after the bake, because each query passes
 * its resulting points through SurfaceHeight to put them on the real floor instead of the
 * voxel-rounded one.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

namespace engine {

static_assert(sizeof(dtPolyRef) == sizeof(NavMeshData::PolyRef), "the packaged Detour uses 32-bit poly refs");

namespace {

constexpr unsigned short kWalkableFlag = 1;  // Detour's default filter finds no poly whose flags are 0
// Bounds both the polygons and the corners of one path. A route through more polygons ends early
// and comes back as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxVisited = 32;
// Detour accepts at most six vertices per polygon, so a larger value would make
// dtCreateNavMeshData fail.
constexpr int kVertsPerPoly = 6;

// Frees Recast's build intermediates whatever way the bake ends.
struct BuildParts {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* poly = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // Recast's free functions accept null, so a bake that stops early can leave later parts unset.
  ~BuildParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
    rcFreePolyMeshDetail(detail);
  }
};

// No mesh, and why not.
std::unique_ptr<NavMeshData> Failed(std::string* error, const char* why) {
  if (error) *error = why;
  return nullptr;
}

}  // namespace

NavMeshData::~NavMeshData() {
  // The query keeps a pointer to the mesh, so it goes first. Freeing the mesh also frees the tile
  // bytes it took over in Open.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMeshData> NavMeshData::Fresh(const std::vector<Vector3>& triangles, const NavMeshBuildSettings& s) {
  std::unique_ptr<NavMeshData> out(new NavMeshData());
  out->settings_ = s;
  // Null here means that not one whole, finite triangle was given.
  if (!out->TakeTriangles(triangles)) return nullptr;
  return out;
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const std::vector<Vector3>& triangles, const NavMeshBuildSettings& s,
                                                std::string* error) {
  auto fail = [error](const char* why) { return Failed(error, why); };
  std::unique_ptr<NavMeshData> out = Fresh(triangles, s);
  if (!out) return fail("there are no walkable surfaces");
  const int nverts = static_cast<int>(out->triangles_.size());
  const int ntris = nverts / 3;
  // Written as a negated "all in range" so that a NaN in any of these four fails too. The sizes in
  // cells below divide by cellSize and cellHeight.
  if (!(s.cellSize > 0.0f && s.cellHeight > 0.0f && s.agentHeight > 0.0f && s.agentRadius >= 0.0f))
    return fail("the bake settings are out of range");

  std::vector<int> indices(nverts);
  // The triangles share no vertices, so each vertex is its own index.
  for (int i = 0; i < nverts; ++i) indices[i] = i;
  const float* verts = &out->triangles_[0].x;

  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast wants these limits in voxels, rounded to the strict side: clearance and radius up,
  // climb down. With the default settings a radius of 0.35 over cells of 0.1 is 3.5, which becomes
  // 4, so the mesh keeps 0.4 m from walls.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give the side of a square in cells and Recast takes an area: 2 becomes 4 cells,
  // 20 becomes 400.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = kVertsPerPoly;
  // Recast takes 0 as no height sampling inside polygons. Otherwise the distance goes from cells
  // to metres, by default 6 * 0.1 = 0.6.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // Room above the highest surface for the agent's clearance test.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The product is taken in 64 bits so that a huge grid cannot overflow past the limit. At 0.1 m
  // cells, 16 million of them cover 400 m by 400 m.
  if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 16'000'000)
    return fail("the walkable surfaces cover no area or far too much of it");

  BuildParts parts;
  parts.solid = rcAllocHeightfield();
  if (!parts.solid || !rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("out of memory for the heightfield");
  std::vector<unsigned char> areas(ntris, 0);
  // Sets only triangles within the slope limit to walkable. Steeper ones keep area 0 but are still
  // rasterised, so they stand as obstacles.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, indices.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, indices.data(), areas.data(), ntris, *parts.solid, cfg.walkableClimb))
    return fail("the surfaces could not be rasterised");
  // The first filter makes low obstacles that can be stepped onto walkable; the next two then take
  // away spans at ledges and spans without headroom. They change the heightfield in place, so they
  // must come before the compact one is built from it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);

  parts.compact = rcAllocCompactHeightfield();
  // The order matters: erosion takes the agent's radius off the walkable area, and the distance
  // field and regions are then computed from what is left. The chain stops at the first stage that
  // fails.
  if (!parts.compact ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.compact) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact) || !rcBuildDistanceField(&ctx, *parts.compact) ||
      !rcBuildRegions(&ctx, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("the walkable regions could not be built");

  parts.contours = rcAllocContourSet();
  parts.poly = rcAllocPolyMesh();
  parts.detail = rcAllocPolyMeshDetail();
  if (!parts.contours || !parts.poly || !parts.detail ||
      !rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours) ||
      !rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.poly) ||
      !rcBuildPolyMeshDetail(&ctx, *parts.poly, *parts.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *parts.detail))
    return fail("the polygons could not be built");
  // The stages above can succeed with nothing left, for instance on a strip narrower than twice
  // the radius, so an empty result gets its own reason here.
  if (parts.poly->npolys == 0) return fail("no walkable area is left after the agent's radius");

  for (int i = 0; i < parts.poly->npolys; ++i) parts.poly->flags[i] = kWalkableFlag;

  dtNavMeshCreateParams params{};
  params.verts = parts.poly->verts;
  params.vertCount = parts.poly->nverts;
  params.polys = parts.poly->polys;
  params.polyAreas = parts.poly->areas;
  params.polyFlags = parts.poly->flags;
  params.polyCount = parts.poly->npolys;
  params.nvp = parts.poly->nvp;
  params.detailMeshes = parts.detail->meshes;
  params.detailVerts = parts.detail->verts;
  params.detailVertsCount = parts.detail->nverts;
  params.detailTris = parts.detail->tris;
  params.detailTriCount = parts.detail->ntris;
  // Detour takes these three in metres, not in the voxel counts that cfg holds.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, parts.poly->bmin);
  rcVcopy(params.bmax, parts.poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("the Detour data could not be made");
  // Detour writes its links into the tile it is given: the tile as the bake made it is kept apart.
  out->tile_.assign(data, data + dataSize);
  // Open owns data from here on, whether it succeeds or not, so neither path frees it in this
  // method.
  if (const char* why = out->Open(data, dataSize)) return fail(why);
  out->polyCount_ = parts.poly->npolys;
  out->vertexCount_ = parts.poly->nverts;
  return out;
}

// The triangles and settings must be the ones the tile was baked from: SurfaceHeight reads both,
// and heights would otherwise come from a different floor. NavMesh picks the tile by exactly that
// match.
std::unique_ptr<NavMeshData> NavMeshData::FromTile(const std::vector<Vector3>& triangles, const NavMeshBuildSettings& s,
                                                   const std::vector<unsigned char>& tile, std::string* error) {
  auto fail = [error](const char* why) { return Failed(error, why); };
  std::unique_ptr<NavMeshData> out = Fresh(triangles, s);
  if (!out) return fail("there are no walkable surfaces");
  if (tile.empty()) return fail("the kept tile is empty");
  // The mesh will release this block with dtFree, so it has to come from dtAlloc and cannot be the
  // vector's own memory.
  auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
  if (!data) return fail("out of memory for the kept tile");
  std::memcpy(data, tile.data(), tile.size());
  if (const char* why = out->Open(data, static_cast<int>(tile.size()))) return fail(why);
  out->tile_ = tile;
  // Without off-mesh links, which the bake never makes, the tile holds the bake's own polygons and
  // vertices.
  const dtMeshTile* made = static_cast<const dtNavMesh*>(out->mesh_)->getTile(0);
  if (!made || !made->header) return fail("the kept tile holds no mesh");
  out->polyCount_ = made->header->polyCount;
  out->vertexCount_ = made->header->vertCount;
  return out;
}

bool NavMeshData::TakeTriangles(const std::vector<Vector3>& triangles) {
  // Recast wants walkable triangles wound so that their normal points up (+y).
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    Vector3 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // One NaN or infinity makes the whole sum non-finite, which drops just this triangle. One or
    // two vertices left over at the end are ignored by the loop bound.
    if (!std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z + c.x + c.y + c.z)) continue;
    // For a (0,0,0), b (1,0,0), c (0,0,1) the cross product has y = -1, so b and c are swapped and
    // the normal points up. Upright walls give 0 and keep their order.
    if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
    triangles_.insert(triangles_.end(), {a, b, c});
  }
  return triangles_.size() >= 3;
}

// Returns null on success and otherwise a fixed text with the reason. It takes over data, which
// must come from Detour's allocator.
const char* NavMeshData::Open(unsigned char* data, int size) {
  mesh_ = dtAllocNavMesh();
  if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);  // the mesh did not take ownership
    return "the Detour mesh could not be made";
  }
  query_ = dtAllocNavMeshQuery();
  // 2048 is the number of search nodes. A path search that runs out of them ends at the best
  // polygon reached, which FindPath reports as partial.
  if (!query_ || dtStatusFailed(query_->init(mesh_, 2048))) return "the Detour query could not be made";
  filter_ = std::make_unique<dtQueryFilter>();
  return nullptr;
}

bool NavMeshData::FindNearest(const Vector3& p, const Vector3& halfExtents, PolyRef* ref, Vector3* nearest) const {
  dtPolyRef r = 0;
  Vector3 n(0.0f);
  if (!std::isfinite(p.x + p.y + p.z)) return false;
  // Detour also reports success when the box holds no polygon and then leaves the ref at 0, so
  // both are tested.
  if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &r, &n.x)) || r == 0) return false;
  if (ref) *ref = r;
  if (nearest) *nearest = Vector3(n.x, SurfaceHeight(r, n), n.z);
  return true;
}

NavMeshPathStatus NavMeshData::FindPath(PolyRef startRef, const Vector3& start, PolyRef endRef, const Vector3& end,
                                        std::vector<Vector3>& corners) const {
  corners.clear();
  if (!startRef || !endRef) return NavMeshPathStatus::PathInvalid;
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  dtStatus st = query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return NavMeshPathStatus::PathInvalid;
  // The last polygon is compared as well as the status, since a route cut off by a full buffer
  // also stops short of endRef.
  bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
  Vector3 goal = end;
  if (polys[npolys - 1] != endRef) {
    // The end is cut off: head for the closest point of the last poly reached.
    query_->closestPointOnPoly(polys[npolys - 1], &end.x, &goal.x, nullptr);
  }
  float straight[kMaxPathPolys * 3];
  unsigned char flags[kMaxPathPolys];
  dtPolyRef refs[kMaxPathPolys];
  int ncorners = 0;
  // Pulls the route tight inside the chain of polygons, which leaves only the start, the turns and
  // the goal.
  if (dtStatusFailed(query_->findStraightPath(&start.x, &goal.x, polys, npolys, straight, flags, refs, &ncorners,
                                              kMaxPathPolys)) ||
      ncorners == 0)
    return NavMeshPathStatus::PathInvalid;
  for (int i = 0; i < ncorners; ++i) {
    Vector3 c(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    // Detour gives the goal corner a ref of 0, so its height is looked up on the last polygon of
    // the route.
    c.y = SurfaceHeight(refs[i] ? refs[i] : polys[npolys - 1], c);
    corners.push_back(c);
  }
  return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

// Slides from one point towards another and stops or glides along mesh edges, so the end may
// differ from the point asked for. It returns false without writing the outputs when the start has
// no polygon or the target is not finite.
bool NavMeshData::MoveAlongSurface(PolyRef startRef, const Vector3& from, const Vector3& to, PolyRef* endRef,
                                   Vector3* end) const {
  if (!startRef || !std::isfinite(to.x + to.y + to.z)) return false;
  dtPolyRef visited[kMaxVisited];
  int nvisited = 0;
  Vector3 result(0.0f);
  if (dtStatusFailed(query_->moveAlongSurface(startRef, &from.x, &to.x, filter_.get(), &result.x, visited, &nvisited,
                                              kMaxVisited)) ||
      nvisited == 0)
    return false;
  PolyRef last = visited[nvisited - 1];
  if (endRef) *endRef = last;
  // The slide does not fit its result to the floor height, so y is worked out here from the
  // polygon where it ended.
  if (end) *end = Vector3(result.x, SurfaceHeight(last, result), result.z);
  return true;
}

// Takes the polygon's height as a first guess, then the source triangle over or under p that lies
// closest to it. With the default settings only gaps below 0.3 + 0.05 = 0.35 count: for a guess of
// 1.02, a floor at 1.0 wins and a storey at 3.0 is ignored. If no triangle qualifies, the guess is
// returned.
float NavMeshData::SurfaceHeight(PolyRef ref, const Vector3& p) const {
  float meshY = p.y;
  if (ref) {
    float h = 0.0f;
    if (dtStatusSucceed(query_->getPolyHeight(ref, &p.x, &h))) meshY = h;
  }
  // The bake rounds heights to whole voxels; the source triangles give the exact floor.
  float best = meshY, bestGap = settings_.agentMaxClimb + settings_.cellHeight;
  // Goes through every source triangle on each call, so the cost grows with the surfaces and, in
  // FindPath, with the corners too.
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const Vector3 &a = triangles_[i], &b = triangles_[i + 1], &c = triangles_[i + 2];
    float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::fabs(d) < 1e-9f) continue;  // a wall seen from above
    // u, v and w are the weights of a, b and c at p, seen from above; all are non-negative inside
    // the triangle.
    float u = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.z - c.z)) / d;
    float v = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.z - c.z)) / d;
    float w = 1.0f - u - v;
    constexpr float kEdge = -1e-4f;
    // The small tolerance keeps a point on a shared edge from being rounded out of both triangles.
    if (u < kEdge || v < kEdge || w < kEdge) continue;
    // Weights 0.5, 0.25 and 0.25 on corner heights 0, 1 and 2 give 0.75.
    float y = u * a.y + v * b.y + w * c.y;
    float gap = std::fabs(y - meshY);
    if (gap < bestGap) {
      bestGap = gap;
      best = y;
    }
  }
  return best;
}

}  // namespace engine

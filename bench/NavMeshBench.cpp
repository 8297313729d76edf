/*
 * Times baking a navigation mesh from raw triangles and, separately, finding a path over a
 * finished one. Both take their geometry from the same generator, so the path query runs over the
 * larger of the two baked layouts.
 */
#include <benchmark/benchmark.h>

#include "engine/nav/NavMeshData.h"

using namespace engine;

namespace {

// The opponent's half with its run-off, plus a few boxes standing on it.
std::vector<Vector3> CourtSide(int boxes) {
  std::vector<Vector3> t;
  // Two triangles sharing the edge a-c. Corners run counter-clockwise seen from outside, so the
  // floor and the box tops face up.
  auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) { t.insert(t.end(), {a, b, c, a, c, d}); };
  quad({-8, 0, 0.3f}, {-8, 0, 10}, {8, 0, 10}, {8, 0, 0.3f});
  for (int i = 0; i < boxes; ++i) {
    // Boxes start at x -6, -3, 0 and 3 for a count of four; a sixth would start at 9, past the
    // floor's edge at 8.
    float x = -6.0f + 3.0f * static_cast<float>(i), z = 5.0f, h = 1.0f;
    quad({x, h, z}, {x, h, z + 1}, {x + 1, h, z + 1}, {x + 1, h, z});
    quad({x, 0, z}, {x, h, z}, {x + 1, h, z}, {x + 1, 0, z});
    quad({x, 0, z + 1}, {x + 1, 0, z + 1}, {x + 1, h, z + 1}, {x, h, z + 1});
    quad({x, 0, z}, {x, 0, z + 1}, {x, h, z + 1}, {x, h, z});
    quad({x + 1, 0, z}, {x + 1, h, z}, {x + 1, h, z + 1}, {x + 1, 0, z + 1});
  }
  return t;
}

void BM_NavMeshBake(benchmark::State& state) {
  auto triangles = CourtSide(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto mesh = NavMeshData::Build(triangles, NavMeshBuildSettings{}, nullptr);
    benchmark::DoNotOptimize(mesh.get());
  }
}
BENCHMARK(BM_NavMeshBake)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_NavMeshPathAcrossTheSide(benchmark::State& state) {
  auto mesh = NavMeshData::Build(CourtSide(4), NavMeshBuildSettings{}, nullptr);
  NavMeshData::PolyRef a = 0, b = 0;
  Vector3 pa, pb;
  // The straight line between the two ends cuts through the box at x 0 to 1, z 5 to 6.
  mesh->FindNearest({-7, 0, 1}, Vector3(2), &a, &pa);
  mesh->FindNearest({7, 0, 9}, Vector3(2), &b, &pb);
  std::vector<Vector3> corners;
  for (auto _ : state) benchmark::DoNotOptimize(mesh->FindPath(a, pa, b, pb, corners));
}
BENCHMARK(BM_NavMeshPathAcrossTheSide)->Unit(benchmark::kMicrosecond);

}  // namespace

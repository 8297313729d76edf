#pragma once

namespace engine {

// How the navigation mesh is baked: voxel sizes and the agent it is baked for.
struct NavMeshBuildSettings {
  bool operator==(const NavMeshBuildSettings&) const = default;
  float cellSize = 0.1f;         // metres per voxel across
  float cellHeight = 0.05f;      // metres per voxel up
  float agentRadius = 0.35f;     // walls and edges are kept this far from the mesh
  float agentHeight = 1.8f;      // clearance needed under anything above
  float agentMaxClimb = 0.3f;    // steps up to this height are walkable
  float agentMaxSlope = 45.0f;   // degrees
  float regionMinSize = 2.0f;    // islands smaller than this many cells squared are dropped
  float regionMergeSize = 20.0f;
  float edgeMaxLength = 12.0f;   // metres
  float edgeMaxError = 1.3f;     // voxels
  float detailSampleDistance = 6.0f;  // cells
  float detailSampleMaxError = 1.0f;  // cell heights
};

}  // namespace engine
